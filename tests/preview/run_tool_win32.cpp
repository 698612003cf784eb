// RunTool on Windows: the previewer started with CreateProcess, its output
// sent to files in the folder it runs in.
#include "run_tool.h"

#include <windows.h>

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

// One argument as the C runtime splits a command line back into argv.
std::string Quoted(const std::string& arg) {
    std::string out = "\"";
    size_t slashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++slashes;
            continue;
        }
        // Backslashes are literal to the C runtime unless a quote follows, so a pending run is
        // doubled only there, plus one more to escape the quote: one backslash before a quote
        // becomes 1 * 2 + 1 = 3.
        out.append(c == '"' ? slashes * 2 + 1 : slashes, '\\');
        slashes = 0;
        out.push_back(c);
    }
    out.append(slashes * 2, '\\');
    return out + "\"";
}

HANDLE OpenForChild(const std::string& path) {
    // TRUE makes the handle inheritable; CreateProcessA must also be told to inherit, or the child
    // could not write to it.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

ToolRun RunTool(const std::string& folder, const std::vector<std::string>& args) {
    const std::string outPath = folder + "\\.tool_stdout", errPath = folder + "\\.tool_stderr";
    std::string commandLine = Quoted(MOVA_PREVIEW_PATH);
    for (const std::string& a : args) commandLine += " " + Quoted(a);

    ToolRun run;
    HANDLE out = OpenForChild(outPath), err = OpenForChild(errPath);
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    if (out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
        CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(), &startup,
                       &process)) {
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        // A code above INT_MAX turns negative: 0xC0000005 is kept as -1073741819.
        if (GetExitCodeProcess(process.hProcess, &code)) run.nExit = static_cast<int>(code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    // Closed before the files are deleted: they were opened without FILE_SHARE_DELETE, so
    // DeleteFileA would fail while a handle is open.
    if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
    if (err != INVALID_HANDLE_VALUE) CloseHandle(err);
    run.strOut = Slurp(outPath);
    run.strErr = Slurp(errPath);
    DeleteFileA(outPath.c_str());
    DeleteFileA(errPath.c_str());
    return run;
}

}  // namespace mova::test
