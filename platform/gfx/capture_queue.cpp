// The capture worker's queue (capture_queue.h says what it promises).
//
// One worker, first in first out, so files are numbered in the order their
// keys were pressed and a recording's frames, start and stop keep theirs.
// Screenshot buffers are freed once written; a recording's buffers, all made
// when it starts, go back to its pool, cleared (what the driver cannot fill
// in the next frame is then black, never an old frame), and the pool is
// freed when the recording stops.
#include "capture_queue.h"

#include "capture_files.h"
#include "platform_stats.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace platform {
namespace gfx {
namespace {

constexpr int kWorkerNice = 10;

FramePixels *NewFrame(std::size_t bytes, bool forRecording) {
    auto *rgba = static_cast<unsigned char *>(std::calloc(bytes, 1));
    if (!rgba) return nullptr;
    auto *frame = new FramePixels;
    frame->rgba = rgba;
    frame->bytes = bytes;
    frame->forRecording = forRecording;
    return frame;
}

void DeleteFrame(FramePixels *frame) {
    std::free(frame->rgba);
    delete frame;
}

int WorkKind(int jobKind) {
    static const int kinds[] = {CAPTURE_WORK_SCREENSHOT, CAPTURE_WORK_SCREENSHOT,
                                CAPTURE_WORK_RECORDING_START, CAPTURE_WORK_RECORDING_FRAME,
                                CAPTURE_WORK_RECORDING_STOP};
    return kinds[jobKind];
}

}  // namespace

CaptureQueue::CaptureQueue(const CaptureLimits &limits) : limits_(limits), gif_(new GifFile) {}

CaptureQueue::~CaptureQueue() {
    Finish();
    std::lock_guard<std::mutex> hold(lock_);
    FreeRecordingBuffers();
}

FramePixels *CaptureQueue::ScreenshotBuffer(std::size_t bytes) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (screenshotBytes_ > 0 && screenshotBytes_ + bytes > limits_.screenshotBytes) return nullptr;
        screenshotBytes_ += bytes;
    }
    FramePixels *frame = NewFrame(bytes, false);
    if (!frame) {
        std::lock_guard<std::mutex> hold(lock_);
        screenshotBytes_ -= bytes;
    }
    return frame;
}

void CaptureQueue::SaveScreenshots(FramePixels *frame, int copies) {
    Job job(Job::SCREENSHOTS);
    job.frame = frame;
    job.copies = copies;
    Push(std::move(job));
}

void CaptureQueue::SaveScreenshotAs(FramePixels *frame, const std::string &name) {
    Job job(Job::NAMED_SCREENSHOT);
    job.frame = frame;
    job.name = name;
    Push(std::move(job));
}

void CaptureQueue::StartRecording(int width, int height, std::size_t frameBytes) {
    Job job(Job::RECORDING_START);
    job.width = width;
    job.height = height;
    {
        std::lock_guard<std::mutex> hold(lock_);
        job.generation = ++generation_;
        if (frameBytes != recordingBytes_) FreeRecordingBuffers();  // the rest go when they come back
        recordingBytes_ = frameBytes;
        while (recordingBuffers_ < limits_.recordingBuffers) {
            FramePixels *frame = NewFrame(frameBytes, true);
            if (!frame) break;  // fewer buffers, more frames dropped
            freeRecordingBuffers_.push_back(frame);
            ++recordingBuffers_;
        }
    }
    Push(std::move(job));
}

FramePixels *CaptureQueue::RecordingBuffer() {
    std::lock_guard<std::mutex> hold(lock_);
    if (freeRecordingBuffers_.empty()) return nullptr;
    FramePixels *frame = freeRecordingBuffers_.back();
    freeRecordingBuffers_.pop_back();
    return frame;
}

void CaptureQueue::AddRecordingFrame(FramePixels *frame, double seconds) {
    Job job(Job::RECORDING_FRAME);
    job.frame = frame;
    job.seconds = seconds;
    job.generation = Generation();
    Push(std::move(job));
}

void CaptureQueue::StopRecording(double seconds) {
    Job job(Job::RECORDING_STOP);
    job.seconds = seconds;
    job.generation = Generation();
    Push(std::move(job));
}

bool CaptureQueue::RecordingFailed() const { return failedGeneration_.load() == Generation(); }

unsigned CaptureQueue::Generation() const {
    std::lock_guard<std::mutex> hold(lock_);
    return generation_;
}

void CaptureQueue::Discard(FramePixels *frame) { Release(frame); }

void CaptureQueue::Wait() {
    std::unique_lock<std::mutex> hold(lock_);
    idle_.wait(hold, [this] { return jobCount_ == 0 && !busy_; });
}

void CaptureQueue::Finish() {
    Wait();
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (!worker_.joinable()) return;
        ending_ = true;
    }
    wake_.notify_one();
    worker_.join();
    std::lock_guard<std::mutex> hold(lock_);
    ending_ = false;
}

void CaptureQueue::Push(Job job) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (jobCount_ == jobs_.size()) {
            // Full: unroll the ring into one twice its size.
            std::vector<Job> larger(std::max<std::size_t>(16, jobs_.size() * 2));
            for (std::size_t i = 0; i < jobCount_; ++i)
                larger[i] = std::move(jobs_[(firstJob_ + i) % jobs_.size()]);
            jobs_.swap(larger);
            firstJob_ = 0;
        }
        jobs_[(firstJob_ + jobCount_) % jobs_.size()] = std::move(job);
        ++jobCount_;
        if (!worker_.joinable()) worker_ = std::thread(&CaptureQueue::Work, this);
    }
    wake_.notify_one();
}

void CaptureQueue::Work() {
    // Below the drawing thread and the rasteriser's: on a busy machine the
    // animation comes first, and the captures, whose work can wait, after.
    setpriority(PRIO_PROCESS, id_t(gettid()), kWorkerNice);
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        wake_.wait(hold, [this] { return jobCount_ > 0 || ending_; });
        if (jobCount_ == 0) return;  // ending, with nothing left
        Job job = std::move(jobs_[firstJob_]);
        firstJob_ = (firstJob_ + 1) % jobs_.size();
        --jobCount_;
        busy_ = true;
        hold.unlock();
        if (PlatformOnCaptureWork) PlatformOnCaptureWork(WorkKind(job.kind));
        Run(job);
        hold.lock();
        busy_ = false;
        if (jobCount_ == 0) idle_.notify_all();
    }
}

void CaptureQueue::Run(Job &job) {
    switch (job.kind) {
    case Job::SCREENSHOTS:
        for (int i = 0; i < job.copies; ++i) WriteNumberedScreenshot(*job.frame);
        break;
    case Job::NAMED_SCREENSHOT:
        WriteScreenshotAs(*job.frame, job.name.c_str());
        break;
    case Job::RECORDING_START:
        if (!gif_->Start(job.width, job.height)) failedGeneration_.store(job.generation);
        recordingGeneration_ = job.generation;
        break;
    case Job::RECORDING_FRAME:
        if (job.generation == recordingGeneration_ && gif_->Open() &&
            !gif_->AddFrame(*job.frame, job.seconds))
            failedGeneration_.store(job.generation);
        break;
    case Job::RECORDING_STOP:
        if (job.generation == recordingGeneration_) gif_->Stop(job.seconds);
        {
            // Every frame of the recording has come back by now; unless the
            // next recording has started meanwhile, its buffers go.
            std::lock_guard<std::mutex> hold(lock_);
            if (job.generation == generation_) FreeRecordingBuffers();
        }
        break;
    }
    if (job.frame) Release(job.frame);
}

void CaptureQueue::Release(FramePixels *frame) {
    if (!frame->forRecording) {
        const std::size_t bytes = frame->bytes;
        DeleteFrame(frame);
        std::lock_guard<std::mutex> hold(lock_);
        screenshotBytes_ -= bytes;
        return;
    }
    std::memset(frame->rgba, 0, frame->bytes);
    frame->width = frame->height = 0;
    std::lock_guard<std::mutex> hold(lock_);
    if (frame->bytes == recordingBytes_) {
        freeRecordingBuffers_.push_back(frame);
        return;
    }
    DeleteFrame(frame);  // of a recording at another size
    --recordingBuffers_;
}

void CaptureQueue::FreeRecordingBuffers() {
    for (FramePixels *frame : freeRecordingBuffers_) DeleteFrame(frame);
    recordingBuffers_ -= int(freeRecordingBuffers_.size());
    freeRecordingBuffers_.clear();
}

}  // namespace gfx
}  // namespace platform
