// The frames that carry messages between pm processes over a queue's Unix
// stream socket.
#pragma once

#include <cstdint>
#include <string>

namespace pm::win {

enum class FrameKind : uint32_t {
    Post = 1,
    Send = 2,
    Reply = 3,
    PostQueue = 4, // to the queue itself, no window
};

struct FrameHeader {
    uint32_t magic = 0x464d5050; // "PPMF"
    FrameKind kind = FrameKind::Post;
    uint64_t seq = 0;
    uint32_t hwnd = 0;
    uint32_t msg = 0;
    uint64_t mp1 = 0;
    uint64_t mp2 = 0;
    uint64_t result = 0;
    uint32_t pid = 0; // the sender
    uint32_t tid = 0;
    uint32_t payloadSize = 0; // bytes after the header (replace mp1 on arrival)
    uint32_t flags = 0;
};
static_assert(sizeof(FrameHeader) == 64);

enum FrameFlags : uint32_t {
    kFramePayload = 1,  // the payload (its first part) stands for mp1
    kFramePayload2 = 4, // the payload's last part stands for mp2; in a send
                        // frame `result` holds that part's length
};

} // namespace pm::win
