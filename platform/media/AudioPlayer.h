#pragma once

// A player of one local sound file (AVAudioPlayer). It reads the file's MP3
// frame headers to learn how long it plays, then plays on the main clock;
// a file that is not MP3 does not load. While it plays, the file is decoded
// on a worker (internal/MediaDecoder.h) and its sound, at the player's
// volume, is queued to its voice of the audio output a little ahead of what
// that voice has played out (its time and its end stay on the main clock:
// it shows no picture to keep in step); a file whose
// frames do not decode reports a decoding failure. The delegate is held
// weakly and hears the end (did-finish, successfully) or a decoding failure
// on a later main-loop turn; a stopped player reports nothing.
// Tests script a decoding failure for the next player that plays
// (scriptNextDecodeError). Every call is written to the media log under
// "audioPlayer". Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Error.h"

namespace rt {
class Timer;
}
namespace media::internal {
class AudioVoice;
class MediaDecoder;
}

namespace media {

class AudioPlayer;

class AudioPlayerDelegate {
public:
    virtual ~AudioPlayerDelegate() = default;
    virtual void audioPlayerDidFinishPlaying(AudioPlayer& player, bool successfully) {}
    virtual void audioPlayerDecodeErrorDidOccur(AudioPlayer& player, const fnd::Error& error) {}
};

class AudioPlayer : public std::enable_shared_from_this<AudioPlayer> {
public:
    // The error domain and code of a file that does not load or decode.
    static constexpr const char* kErrorDomain = "NSOSStatusErrorDomain";
    static constexpr std::int64_t kErrorNotAudioFile = 1954115647;  // 'typ?'

    // initWithContentsOfURL:error: — nothing (and the error) when the file
    // cannot be read or holds no MP3 frame.
    static std::shared_ptr<AudioPlayer> createWithContentsOfFile(const std::string& path, fnd::Error* error = nullptr);
    ~AudioPlayer();

    void setDelegate(std::weak_ptr<AudioPlayerDelegate> delegate) { delegate_ = std::move(delegate); }
    float volume() const { return volume_; }
    void setVolume(float volume);
    double duration() const { return duration_; }
    double currentTime() const;
    bool isPlaying() const { return playing_; }

    bool prepareToPlay();
    // Plays from the current time to the end.
    bool play();
    // Stops without a report; the next play starts from the beginning.
    void stop();

    // --- for tests ---------------------------------------------------------
    // The next player that plays reports a decoding failure with this code
    // instead of playing to the end.
    static void scriptNextDecodeError(std::int64_t code);
    static void resetForTesting();

private:
    AudioPlayer(std::string path, double duration) : path_(std::move(path)), duration_(duration) {}
    void finish();
    void reportDecodeError(std::int64_t code);
    void startDecoding();
    void stopDecoding();
    // Hands the sound due now to the output.
    void playDue();

    std::weak_ptr<AudioPlayerDelegate> delegate_;
    std::string path_;
    double duration_ = 0;
    float volume_ = 1.0f;
    bool prepared_ = false;
    bool playing_ = false;
    double startedAt_ = 0;  // main-clock time the current play began
    std::shared_ptr<internal::MediaDecoder> decoder_;
    std::shared_ptr<internal::AudioVoice> voice_;
    std::shared_ptr<rt::Timer> soundTimer_;
    std::shared_ptr<rt::Timer> endTimer_;
};

}  // namespace media
