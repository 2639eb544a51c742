#include "util/GenericMUTEX.h"

#include "util/SysPrint.h"
#include "util/Text.h"

#include <cerrno>
#include <cstdio>

namespace {

const char* ErrorName(int error)
{
    switch (error) {
    case EINVAL:
        return "EINVAL";
    case EAGAIN:
        return "EAGAIN";
    case EDEADLK:
        return "EDEADLK";
    case EPERM:
        return "EPERM";
    default:
        return "UNDEFINED ERROR!";
    }
}

} // namespace

GenericMUTEX::GenericMUTEX(std::string name, Report report) : m_name(std::move(name)), m_report(report)
{
    printf("[%s] mutex init started...\n", m_name.c_str());
    pthread_mutexattr_t attribute;
    pthread_mutexattr_init(&attribute);
    pthread_mutexattr_settype(&attribute, PTHREAD_MUTEX_ERRORCHECK);
    if (pthread_mutex_init(&m_mutex, &attribute) != 0)
        printf("pthread_mutex_init FAILED\n");
    pthread_mutexattr_destroy(&attribute);
}

GenericMUTEX::~GenericMUTEX()
{
    pthread_mutex_destroy(&m_mutex);
}

int GenericMUTEX::getMutex()
{
    return Check("lock", pthread_mutex_lock(&m_mutex));
}

int GenericMUTEX::releaseMutex()
{
    return Check("unlock", pthread_mutex_unlock(&m_mutex));
}

int GenericMUTEX::TryLock()
{
    const int error = pthread_mutex_trylock(&m_mutex);
    return error == EBUSY ? eERR_FAILED : Check("trylock", error);
}

int GenericMUTEX::Check(const char* operation, int error) const
{
    if (error == 0)
        return eSUCCESS;

    const std::string message =
        StringPrintf("[%s] pthread_mutex_%s failed(%s)\n", m_name.c_str(), operation, ErrorName(error));
    if (m_report == Report::ToLog)
        ErrorPrintf(kLogGeneral, "%s", message.c_str());
    else
        fputs(message.c_str(), stderr);
    return eERR_FAILED;
}

int showType(const pthread_mutexattr_t* attribute)
{
    int type = 0;
    pthread_mutexattr_gettype(attribute, &type);
    printf("Check type attribute\nThe type attributed is: ");
    if (type == PTHREAD_MUTEX_NORMAL)
        printf("PTHREAD_MUTEX_NORMAL (DEFAULT)\n");
    else if (type == PTHREAD_MUTEX_RECURSIVE)
        printf("PTHREAD_MUTEX_RECURSIVE\n");
    else if (type == PTHREAD_MUTEX_ERRORCHECK)
        printf("PTHREAD_MUTEX_ERRORCHECK\n");
    else
        printf("! type Error type=%d !\n", type);
    return type;
}
