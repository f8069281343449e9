#pragma once

// A developer's text log, written to "output.txt" in the data folder when its logger object
// ends (at the latest when the run ends):
//
//     OutputLog::Log("spawned " + name);

#include "engine/core/component.h"

#include <string>
#include <string_view>

namespace Veltra {

class OutputLog : public Engine::Component {
public:
    // Made on the first log after none or after the last one was destroyed.
    static OutputLog* CurrentLogger();
    // Appends the text and a line break to the current logger, making one when there is none.
    static void Log(std::string_view text);
    // The data folder's "output.txt", joined with the platform's separator.
    static std::string OutputPath();

    const std::string& Collected() const { return stringBuilder; }

protected:
    // Replaces the file with what was collected; a failed write is logged, never thrown.
    void OnDestroy() override;

private:
    std::string stringBuilder;
};

} // namespace Veltra
