/*
 * Runs the preview program as a child process on POSIX and hands back its exit status with what it
 * wrote to stdout and stderr. The output goes to two files in the run folder, not through pipes,
 * so the parent can simply wait and read them afterwards. Both files are removed before the result
 * is returned.
 */
#include "run_tool.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace mova::test {
namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace

ToolRun RunTool(const std::string& folder, const std::vector<std::string>& args) {
    const std::string outPath = folder + "/.tool_stdout", errPath = folder + "/.tool_stderr";
    std::vector<std::string> argvText = {MOVA_PREVIEW_PATH};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = fork();
    if (pid == 0) {
        // Opened before chdir, so that a relative folder still resolves from the caller's
        // directory.
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || chdir(folder.c_str()) != 0) _exit(126);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    ToolRun run;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.nExit = WEXITSTATUS(status);
    run.strOut = Slurp(outPath);
    run.strErr = Slurp(errPath);
    unlink(outPath.c_str());
    unlink(errPath.c_str());
    return run;
}

}  // namespace mova::test
