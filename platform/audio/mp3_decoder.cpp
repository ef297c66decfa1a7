// MP3 decoding with libmpg123 (audio_internal.h says what OpenMp3 and
// ReadMp3 do).
//
// libmpg123 decodes to 32-bit float, so nothing is rounded before the mixer,
// and gaplessly, so that the loop point is seamless. Decoding runs on the
// main thread, a buffer at a time, so the audio thread never waits for it.
// Looping seeks back and keeps feeding the same resampler: the sample after
// the last is the first, with the filter's state carried across.
//
// Each MPEG frame carries its own rate and channel mode, and libmpg123
// announces a change with MPG123_NEW_FORMAT: the resampler lets its tail out
// and is rebuilt, so each part plays at its own pitch and length, the loop
// point being one more such change. A file of joined parts is reopened rather
// than seeked, since libmpg123 seeks wrongly in such a stream.
#include "audio_internal.h"
#include "input_file.h"
#include "mp3_length.h"

#include <mpg123.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace platform {
namespace audio {

struct Mp3Decoder {
    mpg123_handle *handle = nullptr;
    int file = -1;               // kept open: a joined file is reopened to loop
    Resampler converter;         // current part's format -> mixer format
    long rate = 0;               // of everything pushed into the converter
    int channels = 0;
    long nextRate = 0;           // the next part's format, once the tail is out
    int nextChannels = 0;
    bool formatPending = false;
    bool joined = false;         // the format has changed at least once
    bool firstPass = true;       // not yet at the end of the data
    bool drained = false;        // no more data until the next rewind
    bool decodedSinceRewind = false;
    bool errorLogged = false;
    int idleReads = 0;           // reads that made no progress, in a row
    char name[256] = {};         // for log lines
    // One MPEG frame of stereo float (1152 samples x 2 channels).
    float chunk[1152 * 2] = {};
};

namespace {

void SetWhy(char *why, std::size_t whySize, const char *fmt, const char *detail) {
    if (why && whySize) std::snprintf(why, whySize, fmt, detail);
}

bool LibraryReady() {
    // mpg123_init is a no-op in recent libmpg123 but required by older ones.
    static const bool ready = mpg123_init() == MPG123_OK;
    return ready;
}

void Destroy(Mp3Decoder *d) {
    if (d->handle) {
        mpg123_close(d->handle);
        mpg123_delete(d->handle);
    }
    if (d->file >= 0) close(d->file);
    delete d;
}

bool SupportedFormat(long rate, int channels, int encoding) {
    return encoding == MPG123_ENC_FLOAT_32 && channels >= 1 && channels <= 2 && rate > 0;
}

// Back to the first sample. libmpg123 warns that seeking in a stream of
// joined files ("Frankenstein") may go wrong, and it does: back at the start
// it no longer cuts the first part's decoder delay, 529 samples too many at
// every loop. Opening the file afresh starts it exactly as the first time.
void StartOver(Mp3Decoder *d) {
    long joined = 0;
    double unused = 0.0;
    if (mpg123_getstate(d->handle, MPG123_FRANKENSTEIN, &joined, &unused) != MPG123_OK) joined = 0;
    if (d->joined || joined) {
        // On failure the reads that follow fail too, which ends the track.
        if (lseek(d->file, 0, SEEK_SET) == 0) mpg123_open_fd(d->handle, d->file);
        return;
    }
    mpg123_seek(d->handle, 0, SEEK_SET);
}

// After MPG123_NEW_FORMAT: what came with it was still in the old format,
// what follows is in the new one. The converter is finished here and rebuilt
// by ReadMp3 once its tail is out. False if the new format cannot be played.
bool FollowFormat(Mp3Decoder *d) {
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(d->handle, &rate, &channels, &encoding) != MPG123_OK ||
        !SupportedFormat(rate, channels, encoding)) {
        if (!d->errorLogged)
            TraceLog(LOG_WARNING, "STREAM: [%s] MP3 decoding stopped early: unsupported sample format part-way",
                     d->name);
        d->errorLogged = true;
        return false;
    }
    // The same format again, as at the start of a reopened file: one signal.
    if (rate == d->rate && channels == d->channels) return true;
    if (d->firstPass)
        TraceLog(LOG_INFO, "STREAM: [%s] MP3 goes on at %ld Hz, %d channel(s)", d->name, rate, channels);
    d->joined = true;
    d->converter.Finish();
    d->nextRate = rate;
    d->nextChannels = channels;
    d->formatPending = true;
    return true;
}

}  // namespace

Mp3Decoder *OpenMp3(const char *fileName, Mp3Info &info, char *why, std::size_t whySize) {
    // One descriptor, opened once: the one checked is the one decoded, and
    // it stays open to reopen a joined file at the loop.
    long long size = 0;
    const int file = OpenInputFile(fileName, size, why, whySize);
    if (file < 0) return nullptr;
    if (size == 0) {
        close(file);
        SetWhy(why, whySize, "%s", "the file is empty");
        return nullptr;
    }
    if (!LibraryReady()) {
        close(file);
        SetWhy(why, whySize, "%s", "libmpg123 could not be initialised");
        return nullptr;
    }

    Mp3Decoder *d = new Mp3Decoder();
    d->file = file;
    std::snprintf(d->name, sizeof d->name, "%s", fileName);
    int error = MPG123_OK;
    d->handle = mpg123_new(nullptr, &error);
    if (!d->handle) {
        SetWhy(why, whySize, "%s", mpg123_plain_strerror(error));
        Destroy(d);
        return nullptr;
    }
    // Quiet: failures come back as return codes and are logged by us.
    mpg123_param(d->handle, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    mpg123_format_none(d->handle);
    const long *rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (std::size_t i = 0; i < rateCount; ++i)
        mpg123_format(d->handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);

    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_open_fd(d->handle, d->file) != MPG123_OK ||
        mpg123_getformat(d->handle, &rate, &channels, &encoding) != MPG123_OK) {
        SetWhy(why, whySize, "not an MP3 stream (%s)", mpg123_strerror(d->handle));
        Destroy(d);
        return nullptr;
    }
    if (!SupportedFormat(rate, channels, encoding)) {
        SetWhy(why, whySize, "%s", "unsupported sample format");
        Destroy(d);
        return nullptr;
    }

    // The first part's length in its own format, which is what a file of
    // joined parts reports: the whole of it would need a walk over every
    // frame of every file.
    Mp3Length length;
    if (!WorkOutMp3Length(d->handle, d->file, size, length)) {
        SetWhy(why, whySize, "the file cannot be read again (%s)", mpg123_strerror(d->handle));
        Destroy(d);
        return nullptr;
    }
    if (length.frames <= 0) {
        SetWhy(why, whySize, "%s", "no audio frames in the stream");
        Destroy(d);
        return nullptr;
    }

    if (!d->converter.Init(int(rate), channels)) {
        SetWhy(why, whySize, "%s", "unsupported sample rate or channel count");
        Destroy(d);
        return nullptr;
    }
    d->rate = rate;
    d->channels = channels;
    info.sampleRate = unsigned(rate);
    info.channels = unsigned(channels);
    info.frameCount = unsigned(std::min(length.frames, 0xFFFFFFFFLL));
    info.promisedFrameCount = unsigned(std::min(length.promised, 0xFFFFFFFFLL));
    info.lengthEstimated = length.estimated;
    return d;
}

void CloseMp3(Mp3Decoder *decoder) {
    if (decoder) Destroy(decoder);
}

void RewindMp3(Mp3Decoder *d) {
    StartOver(d);
    d->converter.Reset();
    d->formatPending = false;  // the first read reports the first part's format
    d->drained = false;
    d->decodedSinceRewind = false;
}

int ReadMp3(Mp3Decoder *d, float *out, int frames, bool looping) {
    int got = 0;
    while (got < frames) {
        got += d->converter.Pull(out + got * kMixChannels, frames - got);
        if (got == frames) break;
        if (d->formatPending) {
            // The old part's tail is out: the new part starts at its time 0.
            d->converter.Init(int(d->nextRate), d->nextChannels);
            d->rate = d->nextRate;
            d->channels = d->nextChannels;
            d->formatPending = false;
            continue;
        }
        if (d->drained) break;

        std::size_t done = 0;
        int result = mpg123_read(d->handle, d->chunk, sizeof d->chunk, &done);
        if (done > 0) {
            d->decodedSinceRewind = true;
            d->converter.Push(d->chunk, int(done / (sizeof(float) * std::size_t(d->channels))));
        }
        if (result == MPG123_NEW_FORMAT && !FollowFormat(d)) result = MPG123_ERR;
        if (result == MPG123_OK || result == MPG123_NEW_FORMAT) {
            // Guard against a decoder that keeps answering OK with nothing.
            d->idleReads = done > 0 ? 0 : d->idleReads + 1;
            if (d->idleReads < 16) continue;
        }
        d->idleReads = 0;

        if (result != MPG123_DONE && !d->errorLogged) {
            // A damaged frame in the middle: play what we have as the whole track.
            TraceLog(LOG_WARNING, "STREAM: [%s] MP3 decoding stopped early: %s", d->name,
                     mpg123_strerror(d->handle));
            d->errorLogged = true;
        }
        d->firstPass = false;
        if (looping && d->decodedSinceRewind) {
            // Keep the resampler's state: the first sample follows the last.
            StartOver(d);
            d->decodedSinceRewind = false;
        } else {
            d->converter.Finish();  // let the filter's tail out
            d->drained = true;
        }
    }
    return got;
}

}  // namespace audio
}  // namespace platform
