// The scale that plays while the tiler moves windows: one note per window,
// rising or falling through the notes of a C-major scale.
#include "tiler/tiler.h"

namespace {

// The lowest octave of the scale, in Hz.
const USHORT noteTable[7] = {33, 37, 42, 44, 49, 55, 62};
#define NOTE_MS 100
#define PLAIN_BEEP_HZ 500

SHORT scaleDirection = 0;
SHORT noteIndex = 0;
USHORT octaveMultiplier = 1;

} // namespace

void StartScale(SHORT direction, USHORT count) {
    scaleDirection = direction;
    if (count > 50)
        count = 50;
    SHORT v = SHORT((count / 2) * direction + 25);
    octaveMultiplier = USHORT(1u << (7 - v / 7));
    noteIndex = SHORT(v % 7);
}

void PlayScaleNote(void) {
    if (scaleDirection == 0) {
        DosBeep(PLAIN_BEEP_HZ, NOTE_MS);
        return;
    }
    DosBeep(USHORT(noteTable[noteIndex] * octaveMultiplier), NOTE_MS);
    if (scaleDirection > 0) {
        if (noteIndex == 6) {
            noteIndex = 0;
            // Past the highest note the speaker can play the scale stays
            // in its top octave.
            if (noteTable[6] * (octaveMultiplier * 2u) <= 0x7FFF)
                octaveMultiplier = USHORT(octaveMultiplier * 2);
        } else {
            ++noteIndex;
        }
    } else {
        if (noteIndex == 0) {
            noteIndex = 6;
            // The multiplier never drops to 0 (a beep of 0 Hz).
            if (octaveMultiplier > 1)
                octaveMultiplier = USHORT(octaveMultiplier / 2);
        } else {
            --noteIndex;
        }
    }
}
