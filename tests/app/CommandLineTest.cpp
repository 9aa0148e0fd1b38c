/*
 * Checks how the program answers its command line, at three levels. The first test calls the
 * answering function directly with string streams, the second looks at the path taken from the
 * parsed arguments, and the third starts the built program itself and reads its output and exit
 * status. All three run through a table of cases and name the case in a trace, so that a failure
 * tells which arguments it belongs to.
 */
#include "CommandLine.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>
#include <wx/cmdline.h>
#include <wx/filefn.h>

namespace
{

struct Answer
{
    bool goesOn;
    int status;
    std::string out;
    std::string err;
};

// Calls the function with a C-style argument array. The program name goes in first, because
// inserting it later would move the strings that `argv` points into; the closing null is the usual
// end of such an array.
Answer AnswerFor(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "tundravik");
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::ostringstream out, err;
    Answer answer;
    // A value outside the expected ones, so a status that was not set shows as a failure.
    answer.status = -99;
    answer.goesOn =
        AnswerCommandLine(static_cast<int>(arguments.size()), argv.data(), out, err, answer.status);
    answer.out = out.str();
    answer.err = err.str();
    return answer;
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(CommandLine, HelpVersionAndWrongArgumentsAreAnsweredBeforeAnyWindow)
{
    const struct
    {
        std::vector<std::string> arguments;
        bool goesOn;
        int status; // when it does not go on
        const char* out;
        const char* err;
    } cases[] = {
        {{}, true, 0, "", ""},
        {{"climate.clo"}, true, 0, "", ""},
        {{"--help"}, false, 0, "Usage: tundravik [-h] [--version] [FILE.clo]", ""},
        {{"-h"}, false, 0, "--version", ""},
        {{"--version"}, false, 0, "tundravik V1.1-04\n", ""},
        {{"--colour"}, false, 2, "", "Unknown long option 'colour'"},
        {{"a.clo", "b.clo"}, false, 2, "", "Unexpected parameter 'b.clo'"},
    };
    for (const auto& c : cases)
    {
        const std::string arguments = c.arguments.empty() ? "(none)" : c.arguments[0];
        SCOPED_TRACE(arguments);
        const Answer answer = AnswerFor(c.arguments);
        EXPECT_EQ(answer.goesOn, c.goesOn);
        // The status has a meaning only when the program stops here; for the cases that go on it
        // is not compared.
        if (!c.goesOn)
        {
            EXPECT_EQ(answer.status, c.status);
        }
        EXPECT_TRUE(Contains(answer.out, c.out)) << answer.out;
        EXPECT_TRUE(Contains(answer.err, c.err)) << answer.err;
        // An empty text is found in every string, so the search above proves nothing for it. This
        // line makes sure that a stream expected to be silent is silent.
        EXPECT_EQ(answer.out.empty(), std::string(c.out).empty()) << answer.out;
        if (c.status == 2)
        {
            EXPECT_TRUE(Contains(answer.err, "Usage:")) << "wrong arguments come with the usage";
        }
    }
}

// A relative name is joined to the working directory and an absolute one stays as it is. After
// `--` a name that starts with a dash counts as a file, not as an option.
TEST(CommandLine, TheDatabaseToOpenIsMadeAbsolute)
{
    const std::string here = wxGetCwd().utf8_string();
    const struct
    {
        std::vector<const char*> arguments;
        std::string database;
    } cases[] = {
        {{"tundravik"}, ""},
        {{"tundravik", "climate.clo"}, here + "/climate.clo"},
        {{"tundravik", "/data/old/climate.clo"}, "/data/old/climate.clo"},
        {{"tundravik", "--", "-odd name.clo"}, here + "/-odd name.clo"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.arguments.back());
        std::vector<char*> argv;
        for (const char* argument : c.arguments)
            argv.push_back(const_cast<char*>(argument));
        wxCmdLineParser parser(static_cast<int>(argv.size()), argv.data());
        DescribeCommandLine(parser);
        // Parse gives 0 for a correct line, -1 when help was asked for and a positive number for a
        // syntax error; `false` keeps it from showing the usage.
        ASSERT_EQ(parser.Parse(false), 0);
        EXPECT_EQ(DatabaseToOpen(parser), c.database);
    }
}

TEST(CommandLine, TheProgramAnswersVersionAndHelpWithoutADisplay)
{
    const struct
    {
        const char* arguments;
        int status;
        const char* output;
    } cases[] = {{"--version", 0, "tundravik V1.1-04"}, {"--help", 0, "Usage:"}, {"--nonsense", 2, "Usage:"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.arguments);
        // Both display variables are removed, so an answer that needed a window would fail. Errors
        // are joined to the normal output because popen reads only that.
        const std::string command =
            std::string("env -u DISPLAY -u WAYLAND_DISPLAY '") + TUNDRAVIK_EXE + "' " + c.arguments + " 2>&1";
        FILE* program = popen(command.c_str(), "r");
        ASSERT_NE(program, nullptr);
        std::string output;
        char buffer[256];
        while (size_t read = fread(buffer, 1, sizeof buffer, program))
            output.append(buffer, read);
        // pclose waits for the program and gives a wait status, from which the exit code may be
        // taken only after a normal exit.
        const int status = pclose(program);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        EXPECT_TRUE(Contains(output, c.output)) << output;
    }
}

} // namespace
