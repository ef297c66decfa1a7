// replaced by the real window and drawing layer
