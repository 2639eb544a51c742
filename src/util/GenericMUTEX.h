#pragma once

#include "common/SysErrors.h"

#include <pthread.h>
#include <string>
#include <utility>

/// A named lock that reports misuse instead of hanging: a second lock by its owner, or an unlock by another thread,
/// fails with a logged error. Hold it with a MutexGuard.
class GenericMUTEX {
public:
    enum class Report { ToLog, ToStandardError };

    explicit GenericMUTEX(std::string name, Report report = Report::ToLog);
    ~GenericMUTEX();

    GenericMUTEX(const GenericMUTEX&) = delete;
    GenericMUTEX& operator=(const GenericMUTEX&) = delete;

    // Each returns 0 or eERR_FAILED.
    int getMutex();
    int releaseMutex();
    int TryLock(); ///< a lock that is busy is not reported

private:
    int Check(const char* operation, int error) const;

    pthread_mutex_t m_mutex;
    std::string m_name;
    Report m_report;
};

/// Holds a GenericMUTEX for a scope. Tests false when the lock could not be taken.
class MutexGuard {
public:
    [[nodiscard]] explicit MutexGuard(GenericMUTEX& mutex) : m_mutex(mutex), m_held(mutex.getMutex() == eSUCCESS) {}
    ~MutexGuard() { Release(); }

    MutexGuard(const MutexGuard&) = delete;
    MutexGuard& operator=(const MutexGuard&) = delete;

    explicit operator bool() const { return m_held; }

    /// Lets go before the end of the scope, for a caller that reports a failure to. False on that failure.
    bool Release() { return !std::exchange(m_held, false) || m_mutex.releaseMutex() == eSUCCESS; }

private:
    GenericMUTEX& m_mutex;
    bool m_held;
};

/// A debugging aid: prints the type that a mutex attribute holds, and returns it.
int showType(const pthread_mutexattr_t* attribute);
