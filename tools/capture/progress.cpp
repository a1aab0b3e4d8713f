/*
 * Turns frame counts into throttled progress text. Update leaves a live bar without a newline and
 * records that in drawn_, which Message and Finish read to clear or end that line before other
 * output.
 */
#include "tools/capture/progress.h"

#include <unistd.h>

#include "core/fixed.h"

// A total of zero or less becomes 1, so the divisions by total_ in Update stay defined.
Progress::Progress(std::FILE* out, int64_t totalFrames)
    : out_(out), total_(totalFrames > 0 ? totalFrames : 1), live_(isatty(fileno(out)) != 0),
      start_(Clock::now()), last_(start_) {}

void Progress::Update(int64_t frame, int32_t musicMs) {
    const auto now = Clock::now();
    // The bar redraws ten times a second; the plain line comes every five seconds.
    const auto every = live_ ? std::chrono::milliseconds(100) : std::chrono::milliseconds(5000);
    const int64_t done = frame + 1;
    // The last frame skips the wait, so the finished state is reported even right after another
    // update.
    if (now - last_ < every && done < total_) return;
    last_ = now;
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    // Averaged since Start, not since the last report: 300 of 900 frames in 10 s is 30 a second,
    // leaving 20 s.
    const double speed = elapsed > 0 ? done / elapsed : 0.0;
    const double left = speed > 0 ? (total_ - done) / speed : 0.0;
    const int leftS = TruncToInt32(left + 0.5);
    if (live_) {
        constexpr int kWidth = 30;
        // Multiplied before dividing, as done / total_ alone would be 0 until the end; 450 of 900
        // fills 15.
        const int filled = static_cast<int>(kWidth * done / total_);
        char bar[kWidth + 1];
        for (int i = 0; i < kWidth; ++i) bar[i] = i < filled ? '#' : '-';
        bar[kWidth] = '\0';
        std::fprintf(out_, "\r[%s] %3d%%  frame %lld/%lld  music %6.1f s  %6.1f fps  %d:%02d left ", bar,
                     static_cast<int>(100 * done / total_), static_cast<long long>(done),
                     static_cast<long long>(total_), musicMs / 1000.0, speed, leftS / 60, leftS % 60);
        drawn_ = true;
    } else {
        std::fprintf(out_, "frame %lld/%lld, music %.1f s, %.1f frames/s, %d:%02d left\n",
                     static_cast<long long>(done), static_cast<long long>(total_), musicMs / 1000.0, speed,
                     leftS / 60, leftS % 60);
    }
    std::fflush(out_);
}

void Progress::Message(const std::string& line) {
    if (live_ && drawn_) std::fputs("\r\033[K", out_);  // back to the start of the line, erase it
    drawn_ = false;
    std::fprintf(out_, "%s\n", line.c_str());
    std::fflush(out_);
}

void Progress::Finish() {
    if (live_ && drawn_) std::fputc('\n', out_);
    // A second Finish then adds no blank line.
    drawn_ = false;
}
