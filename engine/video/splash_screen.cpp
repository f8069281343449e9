/*
 * Decides whether the start-up splash is over by comparing the real time since startup with a
 * duration. That duration is an override kept in a service of the current runtime or, without one,
 * a default that depends on whether the run is headless.
 */
#include "engine/video/splash_screen.h"

#include "engine/app/application.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

#include <cmath>
#include <optional>

namespace Engine {

namespace {

constexpr double kWindowedDuration = 2.0;

class SplashSettings final : public RuntimeService {
public:
    std::optional<double> duration;
};

} // namespace

// The 1e-9 absorbs rounding; with a duration of 0 the answer is true from the start.
bool SplashScreen::IsFinished() { return Time::RealtimeSinceStartup() + 1e-9 >= Duration(); }

double SplashScreen::Duration() {
    if (auto* settings = Runtime::TryService<SplashSettings>(); settings && settings->duration) return *settings->duration;
    return Application::IsHeadless() ? 0.0 : kWindowedDuration;
}

void SplashScreen::SetDuration(double seconds) {
    // Written as a negation because NaN fails every comparison and so is refused here; isfinite
    // then catches infinity.
    if (!(seconds >= 0) || !std::isfinite(seconds)) {
        Debug::LogError(format("[SplashScreen] the splash needs a duration of 0 s or more (got {})", seconds));
        return;
    }
    if (!Runtime::TryCurrent()) {
        Debug::LogError("[SplashScreen] no engine runtime exists");
        return;
    }
    Runtime::Service<SplashSettings>().duration = seconds;
}

} // namespace Engine
