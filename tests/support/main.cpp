// The application is made of singletons and of threads that never end, so every test gets a process of its own, and
// that process ends without running static destructors.

#include "platform/Process.h"
#include "util/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fnmatch.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool MatchesAny(const std::string& patterns, const std::string& name)
{
    return std::ranges::any_of(Split(patterns, ':'), [&](const std::string& pattern) {
        return fnmatch(pattern.c_str(), name.c_str(), 0) == 0;
    });
}

// Splits the filter at its first dash: "A.*:B.*-A.x" wants A.* and B.* but not A.x, and a filter
// that begins with the dash starts from "*".
std::vector<std::string> SelectedTests()
{
    const std::string filter = GTEST_FLAG_GET(filter);
    const size_t dash = filter.find('-');
    const std::string wanted = dash == 0 ? "*" : filter.substr(0, dash);
    const std::string unwanted = dash == std::string::npos ? "" : filter.substr(dash + 1);

    std::vector<std::string> names;
    const testing::UnitTest& all = *testing::UnitTest::GetInstance();
    for (int s = 0; s < all.total_test_suite_count(); ++s) {
        const testing::TestSuite& suite = *all.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const std::string name = StringPrintf("%s.%s", suite.name(), suite.GetTestInfo(t)->name());
            if (MatchesAny(wanted, name) && !MatchesAny(unwanted, name))
                names.push_back(name);
        }
    }
    return names;
}

// Forks and lets the child run the one test. A wait status of 0 means a normal exit with code 0,
// so a crash or a failed fork counts as a failure too.
bool PassesInOwnProcess(const std::string& name)
{
    // Text still in the buffer would be copied by the fork and could be printed twice.
    fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        GTEST_FLAG_SET(filter, name);
        ExitProcess(RUN_ALL_TESTS());
    }
    int status = -1;
    return child > 0 && waitpid(child, &status, 0) == child && status == 0;
}

} // namespace

int main(int argc, char** argv)
{
    setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    testing::InitGoogleTest(&argc, argv);
    const std::vector<std::string> tests = SelectedTests();
    // A single test runs right here without a fork, and GoogleTest's own result becomes the exit
    // status.
    if (GTEST_FLAG_GET(list_tests) || tests.size() <= 1)
        ExitProcess(RUN_ALL_TESTS());

    std::vector<std::string> failed;
    // The predicate is what runs the tests, one after another; names for which it returns false
    // are copied to `failed`.
    std::ranges::remove_copy_if(tests, std::back_inserter(failed), PassesInOwnProcess);
    for (const std::string& name : failed)
        printf("FAILED: %s\n", name.c_str());
    printf("%zu passed, %zu failed\n", tests.size() - failed.size(), failed.size());
    return failed.empty() ? EXIT_SUCCESS : EXIT_FAILURE;
}
