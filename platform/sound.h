// The music: a stream from an Ogg Vorbis file and the position the show is timed to.
#pragma once
#include <cstdint>
#include <memory>

class MusicPlayer {
public:
    virtual ~MusicPlayer() = default;

    // Brings up sound output, falling back once to no output.
    virtual void InitLibrary() = 0;
    virtual void CloseLibrary() = 0;

    // Opens the stream; a missing or unreadable file leaves the position on the clock.
    virtual void Open(const char* path) = 0;
    // Starts playback; from here on the position grows.
    virtual void Play() = 0;
    // What has been heard so far in whole ms: smooth, never going backwards. With no output
    // or no music it is the time since Play.
    virtual int32_t Position() = 0;
    // False while a backend that opens in the background is still opening after Play (the
    // position stays 0 meanwhile); true once the music plays or the position is on the clock.
    virtual bool Settled() { return true; }
    virtual void Close() = 0;
    // True when Close had to leave a sound device that would not close in time: the program
    // must then end without closing the sound library, which would wait for it again.
    virtual bool DeviceLeftOpen() const { return false; }
};

// What SDL's output-less audio drivers mean: "dummy" plays into nothing and "disk" into a file.
enum class SilentDrivers {
    NoSound,  // no sound device: the show runs on the clock (the program)
    Play,     // play into them like a device (tests of the stream through SDL's callback)
};

// Plays through SDL's audio (SDL need not be initialised), decoding with MusicStream.
std::unique_ptr<MusicPlayer> CreateSdlMusic(SilentDrivers silent = SilentDrivers::NoSound);
