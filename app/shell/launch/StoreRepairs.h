#pragma once

// The start's care of the stores the application keeps: before anything
// reads them, the temporary files that saves of ended processes left behind
// are removed, and a damaged keychain, sign-in record or weather city store
// is set aside as "<file>.damaged" and started afresh. A user signed in
// before loses the sign-in with a damaged keychain (the password digests are
// gone) or record, and is signed out; the person is told, once the window
// shows, in one alert.

#include <string>
#include <vector>

struct StoreRepairs {
    static constexpr const char* kTitle = "提示";
    static constexpr const char* kRebuiltMessage = "部分本地数据已损坏，已重新建立，损坏的文件已另行保存。";
    static constexpr const char* kSignedOutMessage = "本地登录信息已损坏，您已退出登录，请重新登录。";

    // The damaged files set aside (whatever found them since the last look).
    std::vector<std::string> damagedFiles;
    // A user was signed in and no longer is.
    bool signedOut = false;

    bool anyDamage() const { return !damagedFiles.empty(); }
    // What the alert says: the sign-out when there was one.
    const char* message() const { return signedOut ? kSignedOutMessage : kRebuiltMessage; }

    // Does the care above; what it found.
    static StoreRepairs atStart();
};
