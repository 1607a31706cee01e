// A small device for the tests, served by the helper process and inside
// the test process: category 0x80 with
//   function 1 "add":  parameters a 16-bit step, data the 32-bit counter
//                      (the counter grows by the step and is returned);
//   function 2 "echo": 8 parameter bytes come back reversed as data;
//   function 3 "fail": answers 0x1234 and leaves the packets alone;
//   function 4 "none": no packets, answers the number of calls so far.
#pragma once

#include "pm/devserver.h"

#include <atomic>
#include <cstring>

inline void AddCounterFunctions(pm::DeviceServer& server, std::atomic<ULONG>& counter) {
    server.AddFunction(0x80, 1, 2, 4, [&counter](pm::DeviceRequest& r) {
        USHORT step;
        std::memcpy(&step, r.parm.data(), 2);
        ULONG now = counter += step;
        std::memcpy(r.data.data(), &now, 4);
        return USHORT{NO_ERROR};
    });
    server.AddFunction(0x80, 2, 8, 8, [](pm::DeviceRequest& r) {
        for (int i = 0; i < 8; ++i)
            r.data[i] = r.parm[7 - i];
        return USHORT{NO_ERROR};
    });
    server.AddFunction(0x80, 3, 2, 2, [](pm::DeviceRequest&) { return USHORT{0x1234}; });
    server.AddFunction(0x80, 4, 0, 0, [calls = 0](pm::DeviceRequest&) mutable {
        return static_cast<USHORT>(++calls);
    });
}
