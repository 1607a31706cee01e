// The tone of DosBeep on ALSA's default device.
#include "kernel/beep.h"

#include <mutex>
#include <thread>

#ifdef PM_HAVE_ALSA
#include "kernel/lazylib.h"

#include <alsa/asoundlib.h>
#include <vector>
#endif

namespace pm {

#ifdef PM_HAVE_ALSA

namespace {

constexpr unsigned kRate = 48000;
constexpr unsigned kLatencyUs = 20000;
constexpr int16_t kAmplitude = 6000;

void Quiet(const char*, int, const char*, int, const char*, ...) {}

// The sound library, loaded with the first tone.
#define PM_ALSA_FUNCTIONS(X)                                                                       \
    X(snd_lib_error_set_handler)                                                                   \
    X(snd_pcm_open)                                                                                \
    X(snd_pcm_set_params)                                                                          \
    X(snd_pcm_close)                                                                               \
    X(snd_pcm_prepare)                                                                             \
    X(snd_pcm_writei)                                                                              \
    X(snd_pcm_wait)                                                                                \
    X(snd_pcm_recover)                                                                             \
    X(snd_pcm_drop)

struct Alsa {
    PM_ALSA_FUNCTIONS(PM_LAZY_MEMBER)
};

const Alsa* LoadAlsa() {
    static const Alsa* a = LoadLazy<Alsa>(
        "libasound.so.2", [](Alsa& t, void* lib) { return true PM_ALSA_FUNCTIONS(PM_LAZY_BIND); });
    return a;
}

struct Device {
    std::mutex mu;
    const Alsa* alsa = nullptr;
    snd_pcm_t* pcm = nullptr;
    bool failed = false;
};

Device& D() {
    static Device* d = new Device; // kept open for the life of the process
    return *d;
}

bool Open(Device& d) {
    if (d.pcm)
        return true;
    if (d.failed)
        return false;
    d.alsa = LoadAlsa();
    if (!d.alsa) {
        d.failed = true;
        return false;
    }
    const Alsa& A = *d.alsa;
    A.snd_lib_error_set_handler(Quiet);
    if (A.snd_pcm_open(&d.pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0 ||
        A.snd_pcm_set_params(d.pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate, 1,
                             kLatencyUs) < 0) {
        if (d.pcm)
            A.snd_pcm_close(d.pcm);
        d.pcm = nullptr;
        d.failed = true;
        return false;
    }
    return true;
}

} // namespace

void PlayTone(unsigned hz, std::chrono::steady_clock::time_point end) {
    Device& d = D();
    std::unique_lock<std::mutex> lock(d.mu, std::try_to_lock);
    if (!lock.owns_lock() || !Open(d))
        return;
    const Alsa& A = *d.alsa;
    using namespace std::chrono;
    auto now = steady_clock::now();
    if (now >= end)
        return;
    // The whole tone as samples: half a period high, half low.
    auto frames =
        static_cast<size_t>(duration_cast<microseconds>(end - now).count()) * kRate / 1000000;
    std::vector<int16_t> wave(frames);
    double half = static_cast<double>(kRate) / (2.0 * hz);
    for (size_t i = 0; i < frames; ++i)
        wave[i] =
            (static_cast<size_t>(static_cast<double>(i) / half) % 2) ? -kAmplitude : kAmplitude;
    A.snd_pcm_prepare(d.pcm);
    size_t done = 0;
    while (done < frames) {
        auto left = duration_cast<milliseconds>(end - steady_clock::now()).count();
        if (left <= 0)
            break;
        snd_pcm_sframes_t n = A.snd_pcm_writei(d.pcm, wave.data() + done, frames - done);
        if (n == -EAGAIN) {
            A.snd_pcm_wait(d.pcm, static_cast<int>(left));
        } else if (n < 0) {
            if (A.snd_pcm_recover(d.pcm, static_cast<int>(n), 1) < 0)
                break;
        } else {
            done += static_cast<size_t>(n);
        }
    }
    // Let what was written play out until the tone's end, then cut.
    std::this_thread::sleep_until(end);
    A.snd_pcm_drop(d.pcm);
}

#else

void PlayTone(unsigned, std::chrono::steady_clock::time_point) {}

#endif

} // namespace pm
