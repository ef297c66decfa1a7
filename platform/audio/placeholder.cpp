// replaced by the real audio layer
