#pragma once

#include "platform/Platform.h"

/// Runs a program of the unit to its end, for example RunProgram({{"ifup", "-fv", "eth0"}}).
/// Returns its exit status, or -1 when it could not be started or was killed.
int RunProgram(const Program& program);

/// Really starts `program`, with its paths as they stand. For the implementations of Platform::Run() alone.
int SpawnAndWait(const Program& program);

/// For a program that asks for it, replaces each path whose file name is a pattern by the files that match, as a shell
/// would; a pattern without a match stays. For the implementations of Platform::Run() alone.
Program ExpandWildcards(const Program& program);

/// Flushes the standard streams and ends the process. No static destructor runs: other threads are still at work.
[[noreturn]] void ExitProcess(int status);

/// Has ExitProcess() call `hook` last of all. There is one hook.
void SetExitHook(void (*hook)());

int GetProcessId();
int GetThreadId();

/// Makes a write to a closed connection or pipe fail instead of ending the process.
void InstallSigpipeHandler();
