#pragma once

#include "platform/FolderNotifier.h"
#include "platform/VThread.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class MountedDevice_c;

/// Watches for USB sticks: mounts one when it comes, unmounts it when it has gone, tells its owner of both, and
/// searches the stick for files. It polls the kernel's partition table from a thread of its own.
class VFileFinder_c {
public:
    enum class eFileFinderState { Removed = 2, Mounted = 3 };

    /// Runs on the watcher's thread, with no lock held. It may call SearchForFiles().
    using Callback = std::function<void(eFileFinderState)>;

    /// Only partitions whose names begin with `devicePrefix` count. Throws eERR_FAILED unless the user is root.
    explicit VFileFinder_c(std::string devicePrefix = "sd");
    ~VFileFinder_c();

    void registerCallback(Callback callback);

    /// Searches a folder of the stick and its sub-folders for each pattern in turn, and appends the paths that `list`
    /// does not hold yet. Without a list they go to the one behind nextFileName(). Returns the number of matches.
    int SearchForFiles(const std::string& folder, const std::vector<std::string>& patterns,
                       std::vector<std::string>* list = nullptr);

    // The watcher's own list of found files. For the callback's use only: the watcher's thread prunes it.
    void Rewind() { m_readPosition = 0; }
    const char* nextFileName(); ///< null at the end

    static std::string GetMountPath();

    /// "*" matches any run of characters and "?" any one; case matters.
    static bool filenameMatches(std::string_view pattern, std::string_view name);

    /// Arms a notification of changes in /dev, for an owner that cannot wait for the next poll.
    bool initDnotify() { return m_notifier.Watch(m_cDevFolder); }

    // Both return 0, eERR_NOT_FOUND when the file cannot be opened, or eERR_FAILED.
    static int readFromFile(const std::string& path, std::span<char> buffer);
    static int writeToFile(const std::string& path, std::string_view data); ///< keeps what lies behind the data

private:
    static constexpr const char* m_cDevFolder = "/dev";

    static int findAllFiles(const std::string& folder, const std::string& pattern, std::vector<std::string>& list,
                            int depth);

    void monitorFunction();
    void UnmountRemovedSticks(const std::vector<std::string>& partitions);
    void MountNewSticks(const std::vector<std::string>& partitions);
    bool Notify(eFileFinderState state);

    const std::string m_devicePrefix;
    FolderNotifier m_notifier;

    // The watcher's thread alone uses these.
    std::vector<std::unique_ptr<MountedDevice_c>> m_sticks;
    bool m_mountUnreported = false;
    std::vector<std::string> m_foundFiles;
    size_t m_readPosition = 0;

    VMutex m_callbackMutex;
    Callback m_callback;

    std::unique_ptr<VThread> m_thread; ///< last, so that it ends before anything it uses
};
