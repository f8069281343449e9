/*
 * Records the drawn screen, the game's sound and, if asked, the microphone into an MP4 file.
 * RecordingSessions drives each recorder from the frame stages on the main thread; Capture packs a
 * picture and the sound up to now into a RecordingJob, and an encoding thread writes it with
 * Mp4Writer. Jobs circle between `idle` and `queue` under one mutex. A recorder goes from Idle
 * through Preparing, Prepared, Recording and Finishing back to Idle, so each recording needs its
 * own Prepare. The file has a ".part" name until it is complete.
 */
#include "engine/capture/screen_recorder.h"

#include "engine/app/application.h"
#include "engine/audio/internal/audio_mixer.h"
#include "engine/capture/internal/microphone_stream.h"
#include "engine/capture/internal/mp4_writer.h"
#include "engine/capture/microphone.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/screen.h"
#include "engine/render/screen_frames.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine::internal {

namespace {

constexpr int kSampleRate = 48000;
// Frames in flight to the encoding thread; when all are taken the frame waits for one.
constexpr int kJobs = 3;
// The name is fixed, so a completed recording replaces the earlier one in the same folder.
constexpr const char* kFileName = "screen_recording.mp4";
// Larger screens are recorded scaled down to fit, which keeps encoding within a frame's time.
constexpr int kMaxWidth = 1280, kMaxHeight = 720;

// The video's size for a screen: the same aspect within the largest size, even sides.
void VideoSize(int screenWidth, int screenHeight, int& width, int& height) {
    // The 1.0 keeps small screens from being enlarged. 2560 x 1440 gives 0.5 and 1280 x 720; 1080
    // x 1920 gives 0.375 and 405 x 720, which becomes 404 x 720.
    const double scale = std::min({1.0, static_cast<double>(kMaxWidth) / screenWidth,
                                   static_cast<double>(kMaxHeight) / screenHeight});
    // Clearing the lowest bit rounds down to even, and the minimum of 2 keeps a very narrow screen
    // from reaching 0.
    width = std::max(2, static_cast<int>(screenWidth * scale) & ~1);
    height = std::max(2, static_cast<int>(screenHeight * scale) & ~1);
}

// Logged as well as rejected, so the failure shows even when nobody looks at the promise.
void Rejected(const Promise<void>& promise, const std::string& message) {
    Debug::LogError(message);
    promise.Reject(message);
}

} // namespace

// One piece of work for the encoding thread.
struct RecordingJob {
    // `pixels` keeps its old contents and memory between uses; this flag alone tells whether they
    // count.
    bool hasPicture = false;
    std::int64_t index = 0; // the video frame the picture shows from
    int width = 0, height = 0;
    std::vector<Color32> pixels;
    std::int64_t repeatIndex = -1; // the last picture again from this frame
    std::vector<float> sound;
    // Marks the last job: the thread completes the file and ends after it.
    bool finish = false;
};

// The state of one recorder, used for one recording after another. A job belongs to whichever
// thread took it from `idle` or `queue`, and is filled or read without the lock.
struct RecordingSession final : AudioTap {
    // Changed on the main thread only; the encoding thread reports its end through `done`.
    enum class State { Idle, Preparing, Prepared, Recording, Finishing };

    explicit RecordingSession(ScreenRecorderSettings s) : settings(std::move(s)) {}
    ~RecordingSession() { Shutdown(); }

    // ---- The game's sound, from the mixer at the end of each frame ----

    void Mixed(std::span<const float> mix) override {
        // The mix is interleaved stereo, two floats for each frame.
        const std::size_t frames = mix.size() / 2;
        // A recording not taken for a while keeps only its latest second.
        if (gameSound.size() + frames > static_cast<std::size_t>(kSampleRate)) {
            // With 47900 samples held and 800 coming, the oldest 700 go.
            const std::size_t drop = std::min(gameSound.size(), gameSound.size() + frames - kSampleRate);
            gameSound.erase(gameSound.begin(), gameSound.begin() + static_cast<std::ptrdiff_t>(drop));
        }
        // The two sides are averaged: 0.8 and 0.2 give 0.5. Stopping at the capacity keeps
        // push_back from reallocating.
        for (std::size_t i = 0; i < frames && gameSound.size() < gameSound.capacity(); ++i)
            gameSound.push_back(0.5f * (mix[2 * i] + mix[2 * i + 1]));
    }

    void ListenToTheGame(bool listen) {
        // Null when the session's runtime is no longer the current one; there is then no mixer to
        // leave.
        auto* mixer = OnThisRuntime() ? AudioMixer::TryGet() : nullptr;
        if (listen) {
            gameSound.clear();
            // This capacity is the bound that Mixed keeps to.
            gameSound.reserve(static_cast<std::size_t>(kSampleRate));
            AudioMixer::Get().AddTap(this);
        } else if (mixer) {
            mixer->RemoveTap(this);
        }
    }

    // An id of 0 means Prepare has not got as far as choosing a runtime.
    bool OnThisRuntime() const { return runtimeId != 0 && Runtime::CurrentId() == runtimeId; }

    // ---- Main thread ----

    double Elapsed() const { return Time::RealtimeSinceStartup() - startTime; }

    // The video frame a picture drawn now shows: the one the time up to now filled. The first
    // picture opens the video, however late its frame came.
    std::int64_t PictureIndex(double elapsed) const {
        if (lastIndex < 0) return 0;
        // At 30 frames per second 0.1 seconds give 3, so frame 2 is the one just filled; 0.11 give
        // 3.3 and frame 3. The small subtraction keeps a rounding error above 3 from counting as a
        // fourth frame.
        return std::max<std::int64_t>(0, static_cast<std::int64_t>(std::ceil(elapsed * settings.frameRate - 1e-6)) - 1);
    }

    // Frames drawn faster than the video's rate give a picture only when the next one is due.
    bool WantsPicture() const { return PictureIndex(Elapsed()) > lastIndex; }

    void Capture() {
        const double elapsed = Elapsed();
        // Kept for EndRecording, which cannot ask the clock once the runtime is gone.
        lastElapsed = elapsed;
        const std::int64_t index = PictureIndex(elapsed);
        // Counted from the start instead of summed frame by frame, so rounding does not build up:
        // 0.5 seconds are 24000 samples.
        const auto samples = static_cast<std::int64_t>(std::floor(elapsed * kSampleRate + 1e-6));
        if (index <= lastIndex && samples <= samplesSent) return;
        // Waits when the encoder has all the jobs: a slow encoder holds up the game rather than
        // losing pictures.
        RecordingJob* job = TakeJob();
        if (index > lastIndex) AddPicture(*job, index);
        AddSound(*job, samples);
        Submit(job);
    }

    void AddPicture(RecordingJob& job, std::int64_t index) {
        int width = 0, height = 0;
        const std::vector<Color32>* pixels = ScreenFrames::Get().Current(width, height);
        // `lastIndex` stays as it was, so the next drawn frame tries again.
        if (!pixels) return;
        // Copied because the encoding thread reads them later; the job's memory is reused.
        job.pixels.assign(pixels->begin(), pixels->end());
        job.width = width;
        job.height = height;
        job.index = index;
        job.hasPicture = true;
        lastIndex = index;
    }

    // Fills exactly the stretch from `samplesSent` to `upTo`, so the sound track keeps to the
    // clock. With 800 samples wanted and 700 heard, 100 are silence.
    void AddSound(RecordingJob& job, std::int64_t upTo) {
        const std::int64_t count = upTo - samplesSent;
        if (count <= 0) return;
        const auto wanted = static_cast<std::size_t>(count);
        job.sound.resize(wanted);
        // What the game played; the last frame's mix comes a frame late, so a short fall is silence.
        const std::size_t heard = std::min(wanted, gameSound.size());
        std::copy_n(gameSound.begin(), heard, job.sound.begin());
        std::fill(job.sound.begin() + static_cast<std::ptrdiff_t>(heard), job.sound.end(), 0.0f);
        // Sound beyond what was wanted stays for the next job.
        gameSound.erase(gameSound.begin(), gameSound.begin() + static_cast<std::ptrdiff_t>(heard));
        if (microphone && microphone->IsOpen()) {
            voice.resize(wanted);
            microphone->Take(voice.data(), wanted);
            // The sum of game and voice can leave -1..1, so it is clamped.
            for (std::size_t i = 0; i < wanted; ++i) job.sound[i] = std::clamp(job.sound[i] + voice[i], -1.0f, 1.0f);
        }
        samplesSent = upTo;
    }

    // Sends the rest of the sound and the last picture's time, and lets the thread complete the file.
    void EndRecording() {
        // Without its runtime the recording ends where the last frame was drawn.
        const double elapsed = OnThisRuntime() ? std::max(0.0, Elapsed()) : lastElapsed;
        RecordingJob* job = TakeJob();
        // A recording stopped before any frame was drawn still gets one picture.
        if (lastIndex < 0 && OnThisRuntime()) AddPicture(*job, 0);
        // Two seconds at 30 frames per second are 60 frames, the last being 59. If the newest
        // picture is 57, it is sent again at 59 so that the video lasts as long as the recording.
        const std::int64_t frames = std::max<std::int64_t>(1, std::llround(elapsed * settings.frameRate));
        if (lastIndex >= 0 && frames - 1 > lastIndex) job->repeatIndex = frames - 1;
        AddSound(*job, std::llround(elapsed * kSampleRate));
        // Travels with the last sound and picture, which the thread writes before it completes the
        // file.
        job->finish = true;
        Submit(job);
        ListenToTheGame(false);
        // Only now, since AddSound above still took the microphone's last samples.
        microphone.reset();
        state = State::Finishing;
    }

    // Lets RunStage look each frame without blocking on the thread.
    bool IsDone() {
        std::lock_guard lock(mutex);
        return done;
    }

    // Joins the thread and puts the file in place; the stop's promise learns how it went.
    void Complete() {
        // Short when IsDone was true; from Shutdown it waits until all queued work is encoded.
        if (encoder.joinable()) encoder.join();
        // After the join, because the thread uses the writer, and before the rename or removal,
        // because it may still hold the file open.
        writer.reset();
        std::string failure;
        {
            std::lock_guard lock(mutex);
            failure = error;
        }
        std::error_code io;
        if (failure.empty()) {
            std::filesystem::rename(partPath, path, io);
            if (io) failure = format("could not put it in place at {}: {}", path, io.message());
        }
        // Set before the promise settles, so whoever learns the outcome finds the recorder ready
        // for another Prepare.
        state = State::Idle;
        if (!failure.empty()) {
            std::filesystem::remove(partPath, io);
            const std::string message = format("[ScreenRecorder] the recording could not be written: {}", failure);
            Debug::LogError(message);
            finishing.Reject(message);
            return;
        }
        // Changed only on success; after a failure it still names the last completed recording.
        finishedPath = path;
        finishing.Resolve(path);
    }

    // Leaves no thread running. EndRecording moves the state to Finishing, so a running recording
    // also passes through the last check, and the call blocks until its file is complete or has
    // failed.
    void Shutdown() {
        if (state == State::Preparing) {
            state = State::Idle;
            preparing.Reject("[ScreenRecorder] the recorder was dropped before it was ready");
        }
        if (state == State::Recording) EndRecording();
        if (state == State::Finishing) Complete();
    }

    // Blocks until a job is idle. The caller then owns the job until Submit.
    RecordingJob* TakeJob() {
        std::unique_lock lock(mutex);
        freed.wait(lock, [this] { return !idle.empty(); });
        RecordingJob* job = idle.back();
        idle.pop_back();
        return job;
    }

    // The queue is first in, first out, which keeps picture indices rising and the sound in order.
    void Submit(RecordingJob* job) {
        {
            std::lock_guard lock(mutex);
            queue.push_back(job);
        }
        wake.notify_one();
    }

    // ---- Encoding thread ----

    void Encode() {
        // After a failure jobs are still taken and handed back without writing; otherwise TakeJob
        // would wait for ever and the finishing job would never end the thread.
        bool failed = false;
        for (;;) {
            RecordingJob* job = nullptr;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return !queue.empty(); });
                job = queue.front();
                queue.pop_front();
            }
            std::string failure;
            if (!failed) {
                bool ok = true;
                // The new picture goes first, because a repeat in the same job shows it again.
                if (job->hasPicture) ok = writer->WriteVideo(job->pixels.data(), job->width, job->height, job->index, failure);
                if (ok && job->repeatIndex >= 0) ok = writer->RepeatVideo(job->repeatIndex, failure);
                if (ok && !job->sound.empty()) ok = writer->WriteAudio(job->sound.data(), job->sound.size(), failure);
                if (ok && job->finish) ok = writer->Finish(failure);
                failed = !ok;
            }
            // Read now: once the job is back in `idle` the main thread may refill it.
            const bool finish = job->finish;
            job->hasPicture = job->finish = false;
            job->repeatIndex = -1;
            job->sound.clear();
            {
                std::lock_guard lock(mutex);
                // Keeps the first failure, which is the one Complete reports.
                if (!failure.empty() && error.empty()) error = failure;
                idle.push_back(job);
                done = finish;
            }
            freed.notify_one();
            if (finish) return;
        }
    }

    ScreenRecorderSettings settings;
    State state = State::Idle;
    std::uint64_t runtimeId = 0;
    // The frame in which Prepare was called; the recorder becomes ready in a later one.
    std::int64_t preparedFrame = 0;
    Promise<void> preparing;
    Promise<std::string> finishing;
    std::string path, partPath, finishedPath;
    double startTime = 0;
    double lastElapsed = 0;
    // Video frame of the newest picture; -1 before the first.
    std::int64_t lastIndex = -1;
    // Sound samples handed to jobs since the start, silence included.
    std::int64_t samplesSent = 0;
    std::unique_ptr<MicrophoneStream> microphone;
    // Outlives `microphone`, so it still answers for the last recording after it has stopped.
    bool recordsMicrophone = false;
    std::vector<float> gameSound; // mono, mixed and not yet sent; its capacity is its bound
    std::vector<float> voice;     // the microphone's samples of one frame

    // Shared with the encoding thread, under `mutex`.
    std::mutex mutex;
    // `wake` tells the thread of a queued job, `freed` tells the main thread of an idle one.
    std::condition_variable wake, freed;
    // These point into `jobs`, which owns them.
    std::deque<RecordingJob*> queue;
    std::vector<RecordingJob*> idle;
    bool done = false;
    std::string error;
    // The thread's alone while it runs.
    std::vector<std::unique_ptr<RecordingJob>> jobs;
    // Set before the thread starts and reset after it is joined.
    std::unique_ptr<Mp4Writer> writer;
    std::thread encoder;
};

// Drives every recorder of the runtime: readies prepared ones, takes the drawn frame of those
// recording and completes those whose file is written.
class RecordingSessions final : public RuntimeService, public EngineSystem {
public:
    // After the window has drawn the frame.
    static constexpr int kOrder = 1100;

    RecordingSessions() : _runtime(Runtime::TryCurrent()) {
        if (_runtime) _runtime->AddSystem(this);
    }
    ~RecordingSessions() override {
        if (_runtime) _runtime->RemoveSystem(this);
    }

    int Order() const override { return kOrder; }

    // A recorder prepared a second time is in the list already and is not added twice. The
    // pointers are weak, so the list does not keep a recorder alive.
    void Add(const std::shared_ptr<RecordingSession>& session) {
        for (const auto& known : _sessions)
            if (known.lock() == session) return;
        _sessions.push_back(session);
    }

    void RunStage(FrameStage stage) override {
        if (stage != FrameStage::Loads && stage != FrameStage::AfterLateUpdate && stage != FrameStage::Draw) return;
        std::erase_if(_sessions, [](const std::weak_ptr<RecordingSession>& session) { return session.expired(); });
        // Goes by index, so a session added during the loop cannot break it, and the locked
        // pointer keeps the current one alive for its turn.
        for (std::size_t i = 0; i < _sessions.size(); ++i) {
            const std::shared_ptr<RecordingSession> session = _sessions[i].lock();
            if (!session) continue;
            const bool recording = session->state == RecordingSession::State::Recording;
            if (stage == FrameStage::AfterLateUpdate) {
                // Asked for before drawing, so that Capture finds the picture in the Draw stage.
                if (recording && session->WantsPicture()) ScreenFrames::Get().Request();
                continue;
            }
            if (stage == FrameStage::Draw) {
                if (recording) session->Capture();
                continue;
            }
            // Prepare therefore does not resolve in the frame that called it.
            if (session->state == RecordingSession::State::Preparing && Time::FrameCount() > session->preparedFrame) {
                session->state = RecordingSession::State::Prepared;
                session->preparing.Resolve();
            } else if (session->state == RecordingSession::State::Finishing && session->IsDone()) {
                session->Complete();
            }
        }
    }

private:
    Runtime* _runtime;
    std::vector<std::weak_ptr<RecordingSession>> _sessions;
};

} // namespace Engine::internal

namespace Engine {

using internal::RecordingSession;
using State = RecordingSession::State;

// A frame rate outside 1..60 is replaced rather than refused, so Settings can differ from what was
// passed in.
ScreenRecorder::ScreenRecorder(ScreenRecorderSettings settings) {
    if (settings.frameRate < 1 || settings.frameRate > 60) {
        Debug::LogError(format("[ScreenRecorder] {} frames per second is outside 1..60; recording at 30", settings.frameRate));
        settings.frameRate = 30;
    }
    _session = std::make_shared<RecordingSession>(std::move(settings));
}

// Can block while the encoding thread completes a running recording.
ScreenRecorder::~ScreenRecorder() { _session->Shutdown(); }

const ScreenRecorderSettings& ScreenRecorder::Settings() const { return _session->settings; }

// A second call while preparing returns the same promise; one on a prepared recorder is resolved
// at once. A failure leaves the state Idle, so the call can be repeated.
Promise<void> ScreenRecorder::Prepare() {
    RecordingSession& s = *_session;
    if (s.state == State::Preparing) return s.preparing;
    Promise<void> ready;
    if (s.state == State::Prepared) {
        ready.Resolve();
        return ready;
    }
    if (s.state != State::Idle) {
        internal::Rejected(ready, "[ScreenRecorder] cannot prepare while a recording runs or is being written");
        return ready;
    }
    if (!Runtime::TryCurrent()) {
        internal::Rejected(ready, "[ScreenRecorder] there is no screen to record without an engine runtime");
        return ready;
    }
    std::string error;
    // Checked before the folder is made, so a machine that cannot record gets no empty folder.
    if (!internal::Mp4Writer::CanEncode(error)) {
        internal::Rejected(ready, format("[ScreenRecorder] cannot record: {}", error));
        return ready;
    }
    const std::filesystem::path folder = s.settings.folder.empty()
                                             ? std::filesystem::path(Application::PersistentDataPath()) / "ScreenRecorder"
                                             : std::filesystem::path(s.settings.folder);
    std::error_code io;
    std::filesystem::create_directories(folder, io);
    if (io || !std::filesystem::is_directory(folder)) {
        internal::Rejected(ready, format("[ScreenRecorder] cannot make the folder {} for recordings: {}", folder.string(),
                                         io ? io.message() : "not a folder"));
        return ready;
    }
    s.path = (folder / internal::kFileName).string();
    s.partPath = s.path + ".part";
    s.runtimeId = Runtime::CurrentId();
    Runtime::Service<internal::RecordingSessions>().Add(_session);
    s.state = State::Preparing;
    s.preparedFrame = Time::FrameCount();
    s.preparing = ready;
    return ready;
}

// A recorder prepared under an earlier runtime does not count as ready.
bool ScreenRecorder::CanRecord() const { return _session->state == State::Prepared && _session->OnThisRuntime(); }

bool ScreenRecorder::IsRecording() const { return _session->state == State::Recording; }

// The steps that reject come before the state changes, so after a failure the recorder is still
// Prepared and Start can be tried again.
Promise<void> ScreenRecorder::Start() {
    RecordingSession& s = *_session;
    Promise<void> started;
    if (s.state == State::Recording) {
        internal::Rejected(started, "[ScreenRecorder] a recording runs already");
        return started;
    }
    if (!CanRecord()) {
        internal::Rejected(started, "[ScreenRecorder] cannot start before the recorder is prepared");
        return started;
    }
    internal::Mp4Format video;
    if (Screen::Width() <= 0 || Screen::Height() <= 0) {
        internal::Rejected(started, format("[ScreenRecorder] the screen is {} x {}: there is nothing to record",
                                           Screen::Width(), Screen::Height()));
        return started;
    }
    // Fixed for the whole recording; if the screen changes size later, WriteVideo stretches its
    // pictures to this one.
    internal::VideoSize(Screen::Width(), Screen::Height(), video.width, video.height);
    video.frameRate = s.settings.frameRate;
    video.sampleRate = internal::kSampleRate;
    std::error_code io;
    std::filesystem::remove(s.partPath, io);
    auto writer = std::make_unique<internal::Mp4Writer>();
    std::string error;
    if (!writer->Open(s.partPath, video, error)) {
        // Closes the file before it is removed.
        writer.reset();
        std::filesystem::remove(s.partPath, io);
        internal::Rejected(started, format("[ScreenRecorder] cannot start recording: {}", error));
        return started;
    }

    s.recordsMicrophone = false;
    // A missing microphone costs only a warning, and the recording goes on without it.
    if (s.settings.microphone) {
        s.microphone = std::make_unique<internal::MicrophoneStream>();
        if (!Microphone::IsPresent())
            error = "there is none";
        else if (s.microphone->Open(internal::kSampleRate, error))
            s.recordsMicrophone = true;
        if (!s.recordsMicrophone) {
            Debug::LogWarning(format("[ScreenRecorder] no microphone ({}): the sound track holds the game's sound alone", error));
            s.microphone.reset();
        }
    }

    s.writer = std::move(writer);
    if (s.jobs.empty())
        for (int i = 0; i < internal::kJobs; ++i) s.jobs.push_back(std::make_unique<internal::RecordingJob>());
    // No encoding thread runs at this point, so the shared fields are reset without the lock. This
    // has to be done before the thread starts.
    s.idle.clear();
    s.queue.clear();
    for (const auto& job : s.jobs) s.idle.push_back(job.get());
    s.done = false;
    s.error.clear();
    // Taken after the file and microphone are open, so the time they took is not part of the
    // video.
    s.startTime = Time::RealtimeSinceStartup();
    s.lastElapsed = 0;
    s.lastIndex = -1;
    s.samplesSent = 0;
    s.finishing = Promise<std::string>();
    // A plain pointer is enough, since Shutdown joins the thread before the session is destroyed.
    s.encoder = std::thread([session = &s] { session->Encode(); });
    s.ListenToTheGame(true);
    s.state = State::Recording;
    started.Resolve();
    return started;
}

// Returns while the file is still being written. The promise settles in Complete, from a later
// Loads stage or from the destructor.
Promise<std::string> ScreenRecorder::Stop() {
    RecordingSession& s = *_session;
    if (s.state != State::Recording) {
        Promise<std::string> nothing;
        const std::string message = "[ScreenRecorder] Stop called but nothing is recording";
        Debug::LogError(message);
        nothing.Reject(message);
        return nothing;
    }
    s.EndRecording();
    return s.finishing;
}

// Empty until a first recording has been completed.
const std::string& ScreenRecorder::RecordingPath() const { return _session->finishedPath; }

bool ScreenRecorder::RecordsMicrophone() const { return _session->recordsMicrophone; }

} // namespace Engine
