// What a key of the X keyboard means to pm: virtual key, character and PC
// scan code.
#pragma once

#include "x11/xconn.h"

namespace pm::x11 {

struct KeyMeaning {
    uint16_t vk = 0;  // VK_ value, 0 for a character key
    uint16_t chr = 0; // the character typed, 0 for none
    uint8_t scan = 0; // PC set 1 scan code (extended keys without their prefix)
};

// The key with the modifier state (core mask) it was pressed with.
KeyMeaning DescribeKey(Connection& c, uint8_t keycode, uint16_t state);
// The keycodes that give a virtual key or (case-insensitive) a character.
std::vector<uint8_t> KeycodesOfVk(Connection& c, uint16_t vk);
std::vector<uint8_t> KeycodesOfChar(Connection& c, uint16_t chr);
// The X keycode of a PC scan code, 0 for none.
uint8_t KeycodeOfScan(uint8_t scan);
// Core modifier masks of the lock keys on this server.
uint16_t NumLockMask(Connection& c);
uint16_t ScrollLockMask(Connection& c);

} // namespace pm::x11
