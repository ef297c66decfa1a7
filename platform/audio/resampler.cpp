// Rate and channel conversion (audio_internal.h says how it is used and what
// it guarantees); here is how the guarantees are kept.
//
// Output frame j sits at source time j * step / phases, with step / phases
// the reduced ratio of the two rates (320 / 441 for 32 kHz), tracked as an
// integer frame plus an integer fraction. Nothing is rounded, so the pitch is
// exact and the output does not depend on how the input was cut into pieces;
// SDL's own stream converter in the Debian 12 release loses a few samples
// per piece, which a looping track hears as a click at each loop point.
//
// Between different rates each output frame is a 64-tap windowed sinc
// (Blackman) of the source, one precomputed row per fractional position,
// with its cut-off just under the lower rate's Nyquist frequency so that
// upsampling leaves no images and downsampling no aliases. Every row is
// scaled to sum to one, which keeps a steady level. Only the input still
// under the filter is kept.
#include "audio_internal.h"

#include <cmath>
#include <numeric>

namespace platform {
namespace audio {

namespace {
const double kPi = std::acos(-1.0);

double Sinc(double x) { return x == 0.0 ? 1.0 : std::sin(kPi * x) / (kPi * x); }

double Blackman(double u) {  // u in [-1, 1]
    return 0.42 + 0.5 * std::cos(kPi * u) + 0.08 * std::cos(2.0 * kPi * u);
}
}  // namespace

bool Resampler::Init(int sourceRate, int sourceChannels) {
    if (sourceRate <= 0 || sourceChannels < 1 || sourceChannels > 2) return false;
    channels_ = sourceChannels;
    const std::uint64_t common = std::gcd(std::uint64_t(sourceRate), std::uint64_t(kMixRate));
    step_ = std::uint64_t(sourceRate) / common;
    phases_ = std::uint64_t(kMixRate) / common;
    passthrough_ = step_ == phases_;
    taps_.clear();
    if (!passthrough_) {
        // Cut-off as a fraction of the source's Nyquist frequency.
        const double cutoff = 0.9 * std::fmin(1.0, double(kMixRate) / sourceRate);
        taps_.resize(std::size_t(phases_) * 2 * kHalfTaps);
        for (std::uint64_t p = 0; p < phases_; ++p) {
            float *row = &taps_[std::size_t(p) * 2 * kHalfTaps];
            const double fraction = double(p) / double(phases_);
            double sum = 0.0;
            for (int k = 0; k < 2 * kHalfTaps; ++k) {
                // Tap k weighs source frame (centre - kHalfTaps + 1 + k).
                const double x = double(k - kHalfTaps + 1) - fraction;
                const double w = cutoff * Sinc(cutoff * x) * Blackman(x / kHalfTaps);
                row[k] = float(w);
                sum += w;
            }
            for (int k = 0; k < 2 * kHalfTaps; ++k) row[k] = float(row[k] / sum);
        }
    }
    Reset();
    return true;
}

void Resampler::Reset() {
    input_.clear();
    position_ = 0;
    if (!passthrough_) {
        // Silence before the first frame, so the first output is at time 0.
        input_.assign(std::size_t(kHalfTaps - 1) * kMixChannels, 0.0f);
        position_ = kHalfTaps - 1;
    }
    phase_ = 0;
    pushed_ = 0;
    pulled_ = 0;
    finished_ = false;
}

void Resampler::Push(const float *in, int frames) {
    if (frames <= 0) return;
    input_.reserve(input_.size() + std::size_t(frames) * kMixChannels);
    for (int i = 0; i < frames; ++i) {
        const float left = in[i * channels_];
        const float right = channels_ == 2 ? in[i * channels_ + 1] : left;
        input_.push_back(left);
        input_.push_back(right);
    }
    pushed_ += std::uint64_t(frames);
}

void Resampler::Finish() {
    if (finished_) return;
    finished_ = true;
    // Silence after the last frame lets the filter reach it.
    if (!passthrough_) input_.resize(input_.size() + std::size_t(kHalfTaps) * kMixChannels, 0.0f);
}

int Resampler::Pull(float *out, int frames) {
    const std::size_t available = input_.size() / kMixChannels;
    int made = 0;
    if (passthrough_) {
        while (made < frames && position_ < available) {
            out[made * kMixChannels] = input_[position_ * kMixChannels];
            out[made * kMixChannels + 1] = input_[position_ * kMixChannels + 1];
            ++position_;
            ++made;
        }
    } else {
        while (made < frames) {
            // Past the last source frame: the tail is out.
            if (finished_ && pulled_ * step_ >= pushed_ * phases_) break;
            if (position_ + kHalfTaps >= available) break;  // needs more input
            const float *row = &taps_[std::size_t(phase_) * 2 * kHalfTaps];
            const float *in = &input_[(position_ - (kHalfTaps - 1)) * kMixChannels];
            float left = 0.0f, right = 0.0f;
            for (int k = 0; k < 2 * kHalfTaps; ++k) {
                left += row[k] * in[k * kMixChannels];
                right += row[k] * in[k * kMixChannels + 1];
            }
            out[made * kMixChannels] = left;
            out[made * kMixChannels + 1] = right;
            ++made;
            ++pulled_;
            phase_ += step_;
            position_ += std::size_t(phase_ / phases_);
            phase_ %= phases_;
        }
    }
    // Drop the input the filter has left behind, now and then.
    const std::size_t keep = passthrough_ ? 0 : std::size_t(kHalfTaps - 1);
    if (position_ > keep + 4096) {
        const std::size_t drop = position_ - keep;
        input_.erase(input_.begin(), input_.begin() + std::ptrdiff_t(drop * kMixChannels));
        position_ -= drop;
    }
    return made;
}

}  // namespace audio
}  // namespace platform
