/*
 * Creates the one DummyImplementor on first use, never deletes it, and prints each refused
 * operation by name.
 */
#include "inputvideo/DummyImplementor.h"

#include <cstdio>

DummyImplementor* GetDummyImplementor()
{
    static auto* const instance = new DummyImplementor;
    return instance;
}

int DummyImplementor::Refuse(const char* operation)
{
    printf("Dummy %s!\n", operation);
    return eERR_FAILED;
}

int DummyImplementor::GetInputPort()
{
    Refuse(__func__);
    return 0;
}
