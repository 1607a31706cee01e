#include "kernel/beep.h"

#include "kernel/apiscope.h"
#include "kernel/settings.h"
#include "pm/bsetask.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <thread>
#include <unistd.h>

namespace pm {

void LogBeepLine(const std::string& line) {
    std::string path = settings::BeepLogPath();
    if (path.empty())
        return;
    int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    std::string text = line + "\n";
    ssize_t n;
    do
        n = write(fd, text.data(), text.size());
    while (n < 0 && errno == EINTR);
    close(fd);
}

} // namespace pm

USHORT DosBeep(USHORT usFrequency, USHORT usDuration) try {
    auto start = std::chrono::steady_clock::now();
    pm::ApiScope scope;
    if (usFrequency < 0x25 || usFrequency > 0x7FFF)
        return ERROR_INVALID_FREQUENCY;
    auto end = start + std::chrono::milliseconds(usDuration);
    try {
        pm::LogBeepLine("beep " + std::to_string(usFrequency) + " " + std::to_string(usDuration));
        if (usDuration > 0)
            pm::PlayTone(usFrequency, end);
    } catch (const std::bad_alloc&) {
        // the tone still lasts its time
    }
    std::this_thread::sleep_until(end);
    return NO_ERROR;
}
PM_API_CATCH_CODE
