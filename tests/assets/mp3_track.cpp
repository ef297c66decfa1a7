// libmpg123 decode to 32-bit float, so overshoot past full scale shows
// instead of being clipped by the decoder.
#include "mp3_track.h"

#include <mpg123.h>

DecodedTrack DecodeMp3(const std::string &path) {
    DecodedTrack track;
    mpg123_init();  // needed by older libmpg123, harmless since
    int status = MPG123_OK;
    mpg123_handle *handle = mpg123_new(nullptr, &status);
    if (!handle) {
        track.error = std::string("mpg123_new: ") + mpg123_plain_strerror(status);
        return track;
    }
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    // All output formats are cleared, then only 32-bit float is allowed at every supported rate,
    // mono or stereo, so the buffer below can be read as floats.
    mpg123_format_none(handle);
    const long *rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (std::size_t i = 0; i < rateCount; ++i)
        mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);

    int encoding = 0;
    if (mpg123_open(handle, path.c_str()) != MPG123_OK ||
        mpg123_getformat(handle, &track.rate, &track.channels, &encoding) != MPG123_OK) {
        track.error = path + ": " + mpg123_strerror(handle);
        mpg123_delete(handle);
        return track;
    }
    // Each read fills up to 64 KiB; got counts bytes, hence the division by sizeof(float).
    std::vector<unsigned char> buffer(1 << 16);
    for (;;) {
        std::size_t got = 0;
        status = mpg123_read(handle, buffer.data(), buffer.size(), &got);
        const float *chunk = reinterpret_cast<const float *>(buffer.data());
        // Samples are appended before the status is checked, so whatever the last call delivered
        // is kept.
        track.samples.insert(track.samples.end(), chunk, chunk + got / sizeof(float));
        if (status == MPG123_DONE) break;
        // A second format would leave samples of two layouts in one vector, so decoding stops with
        // an error.
        if (status == MPG123_NEW_FORMAT) {
            track.error = path + ": the format changes mid-stream";
            break;
        }
        if (status != MPG123_OK) {
            track.error = path + ": " + mpg123_strerror(handle);
            break;
        }
    }
    // The error paths above also break out to here, so the handle is closed and deleted on every
    // path once it was opened.
    mpg123_close(handle);
    mpg123_delete(handle);
    return track;
}
