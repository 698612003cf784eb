// The command-line convention every tool follows: options as "--name VALUE"
// or "--name=VALUE", numbers read the same in every locale, `--help` and
// `--version` everywhere, and a bad command line answered with one line and
// exit status 2.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mova::tools {

inline constexpr int kExitUsage = 2;

// Walks the arguments (without the program name) one at a time:
//   ArgReader args(list);
//   while (args.Next()) {
//       if (args.Flag("--json")) ...
//       else if (args.Option("--at", text)) ...
//       else if (args.Positional()) ...
//       else args.Unknown();
//   }
//   if (args.Failed()) ... args.Error()
class ArgReader {
public:
    explicit ArgReader(std::vector<std::string> args) : args_(std::move(args)) {}

    // Moves to the next argument; false at the end or once something failed.
    bool Next();
    const std::string& Current() const { return args_[index_]; }

    bool Flag(std::string_view name);
    // The current argument names this option: its value goes to `value`. A
    // missing value fails with "NAME needs a value" (and still answers true,
    // so that no other branch takes the argument).
    bool Option(std::string_view name, std::string& value);
    // An argument that is no option ("-" alone counts as one).
    bool Positional() const;
    // Fails with "unknown option '...'" or "unexpected argument '...'".
    void Unknown();

    void Fail(std::string message);
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

private:
    std::vector<std::string> args_;
    size_t index_ = 0;
    bool started_ = false;
    std::string error_;
};

// Strict readings: the whole text, no spaces, finite; the decimal point is a
// point whatever the locale says.
bool ParseNumber(std::string_view text, double& out);
bool ParseWhole(std::string_view text, long long lowest, long long highest, long long& out);
// "WxH" (or "WXH"), each from 1 to `largest`.
bool ParseSize(std::string_view text, int largest, int& width, int& height);

// "mova-inspect: PROBLEM (mova-inspect --help lists the options)\n": what a
// tool prints on a command line it cannot run, before exiting with 2.
std::string UsageError(std::string_view tool, std::string_view problem);
// "mova-inspect 1.02\n".
std::string VersionText(std::string_view tool);

// The last part of a path's file name after its last dot, in lower case;
// empty when there is none.
std::string Extension(std::string_view path);

// Names in documents are UTF-8 and the library hands them to the platform in
// the local code page, which it learns from the C library's character type:
// every tool takes the user's, as a game process has it.
void UseLocalCodePage();

}  // namespace mova::tools
