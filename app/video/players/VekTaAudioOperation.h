#pragma once

// The system volume as the movie screens read and set it: the application
// music player's volume, 0 to 1.
class VekTaAudioOperation {
public:
    static float systemVolume();
    static void setSystemVolume(float volume);
};
