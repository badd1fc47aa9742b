// Whole-program tests: the built `quadratic` runs with real pipes or files
// as standard input and output, and its output is compared byte for byte.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console_cases.hpp"

namespace {

using namespace console_cases;

// Typed std::size_t so that products such as 64 * MiB are computed in the type that string sizes
// use; fcntl takes an int, hence the cast where the pipe is resized.
constexpr std::size_t MiB = std::size_t{1} << 20;

// The test writes into pipes whose reader may be gone; that must show as
// EPIPE here, not end the test program.
const bool sigpipe_ignored = [] {
    // Runs while the globals are initialised, so it is in force before the first test. An ignored
    // signal stays ignored across fork and execv, which is why spawn has to undo this in the
    // child.
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}();

// What the child gets as descriptor 1: a pipe the test reads, nothing at all, a device on which
// each write fails with ENOSPC, or a pipe whose read end the parent closes.
enum class out_to { pipe, closed, dev_full, broken_pipe };

struct spawn_options {
    out_to out = out_to::pipe;
    // Stays owned by the caller, since spawn only duplicates it. When closed_stdin is set as well,
    // the child closes its input and this descriptor goes unused.
    int stdin_fd = -1;              // standard input from this descriptor instead of a pipe
    bool closed_stdin = false;      // no standard input at all
    bool default_sigpipe = true;    // reset SIGPIPE to its default in the child
    bool nonblocking = false;       // standard input and output in non-blocking mode
    std::vector<std::string> args;  // the command line after the program's name
};

// The parent's side of a running program. A descriptor of -1 means that there is none or that it
// is already closed, and communicate polls by that rule. There is no destructor, so whoever spawns
// must close the descriptors and reap the process, through communicate or by hand.
struct child {
    pid_t pid = -1;
    int in = -1, out = -1, err = -1;
};

// Creates the pipes, forks, wires the child's ends to descriptors 0, 1 and 2 and executes the
// binary, while the parent keeps the opposite ends. Standard error is a pipe in each case, so a
// failure message can be read even when standard output is closed or broken.
child spawn(const spawn_options& o = {}) {
    int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2];
    // Close-on-exec matters: without it the program would inherit the write end of its own input
    // pipe, and closing the parent's copy would no longer give it an end of input.
    if (o.stdin_fd < 0 && !o.closed_stdin && pipe2(in, O_CLOEXEC) != 0) std::abort();
    if ((o.out == out_to::pipe || o.out == out_to::broken_pipe) && pipe2(out, O_CLOEXEC) != 0) std::abort();
    if (pipe2(err, O_CLOEXEC) != 0) std::abort();
    // The pointers refer to the strings in o.args, which the caller keeps alive during the call.
    // The casts are there because execv takes char* const[], although it does not change the text.
    std::vector<char*> argv{const_cast<char*>("quadratic")};
    for (const std::string& a : o.args) argv.push_back(const_cast<char*>(a.c_str()));
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (o.closed_stdin) {
            close(0);
        } else {
            // dup2 does not pass on close-on-exec, so descriptor 0 survives execv while the
            // original pipe ends disappear.
            dup2(o.stdin_fd >= 0 ? o.stdin_fd : in[0], 0);
        }
        switch (o.out) {
            case out_to::pipe:
            case out_to::broken_pipe:
                dup2(out[1], 1);
                break;
            case out_to::closed:
                close(1);
                break;
            case out_to::dev_full: {
                // Opening and duplicating /dev/full succeeds; only the writes fail, so the program
                // meets the error when it produces output and not at its start.
                const int fd = open("/dev/full", O_WRONLY);
                dup2(fd, 1);
                break;
            }
        }
        dup2(err[1], 2);
        // Undoes the ignored disposition inherited from the test program. With default_sigpipe
        // false the program starts with SIGPIPE ignored, and a write to a broken pipe returns
        // EPIPE to it.
        if (o.default_sigpipe) std::signal(SIGPIPE, SIG_DFL);
        if (o.nonblocking) {
            // The flag belongs to the open file description, not to the descriptor number. The two
            // ends of a pipe are separate descriptions, so the parent's ends remain blocking.
            fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK);
            fcntl(1, F_SETFL, fcntl(1, F_GETFL) | O_NONBLOCK);
        }
        execv(QUADRATIC_BINARY, argv.data());
        // Reached only when execv fails. _exit leaves out the exit handlers and the stdio flush of
        // the copied test program, and 127 matches none of the statuses the tests expect.
        _exit(127);
    }
    child c;
    c.pid = pid;
    if (in[0] >= 0) {
        // The parent must drop its copy of the read end, or writes after the program's death would
        // fill the pipe and block instead of failing with EPIPE.
        close(in[0]);
        c.in = in[1];
        // The result is not checked: where the kernel refuses the size, the pipe keeps its default
        // capacity and the transfer takes more rounds.
        fcntl(c.in, F_SETPIPE_SZ, static_cast<int>(MiB));  // fewer rounds for the long lines
    }
    if (out[0] >= 0) {
        // While the parent held this write end, reading the output would not come to an end of
        // file after the program exits.
        close(out[1]);
        c.out = out[0];
        if (o.out == out_to::broken_pipe) {
            // This closes the parent's read end, and the child's copy goes at execv, so the pipe
            // is left without a reader. Setting c.out to -1 keeps communicate from polling it.
            close(c.out);
            c.out = -1;
        }
    }
    close(err[1]);
    c.err = err[0];
    return c;
}

// The status is the raw value from waitpid, to be decoded with the W... macros. The texts hold
// only what communicate itself read; output taken earlier by read_until is not in them.
struct result {
    std::string out, err;
    int status = -1;
};

// Feeds `input` (then closes standard input unless `keep_open`), collects
// both outputs until the program ends. `on_output` sees the output so far
// after every read.
result communicate(child& c, std::string_view input, const std::function<void(const std::string&)>& on_output = {},
                   bool keep_open = false) {
    result r;
    std::size_t pos = 0;
    // Empty input has to be closed here, because the branch that closes after the last byte runs
    // only while there are bytes left to write.
    if (c.in >= 0 && input.empty() && !keep_open) {
        close(c.in);
        c.in = -1;
    }
    // Checked once per round, and poll waits at most a second, so a program that stays silent is
    // still noticed soon after the limit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    char buf[1 << 16];
    while (c.out >= 0 || c.err >= 0) {
        pollfd fds[3];
        int n = 0;
        int in_at = -1, out_at = -1, err_at = -1;
        // Each *_at is the slot of that descriptor in fds, or -1 when it is not polled. With the
        // input finished, for example, output takes slot 0, errors slot 1 and n is 2. Input that
        // is fully written but kept open is left out, since a writable pipe would make poll return
        // at once each time.
        if (c.in >= 0 && pos < input.size()) in_at = n, fds[n++] = {c.in, POLLOUT, 0};
        if (c.out >= 0) out_at = n, fds[n++] = {c.out, POLLIN, 0};
        if (c.err >= 0) err_at = n, fds[n++] = {c.err, POLLIN, 0};
        const bool late = std::chrono::steady_clock::now() > deadline;
        if (late || poll(fds, n, 1000) < 0) {
            // A signal that interrupts poll is no failure, so the round is repeated. Past the
            // deadline, or on another poll error, the program is killed, which lets the waitpid at
            // the end return.
            if (!late && errno == EINTR) continue;
            kill(c.pid, SIGKILL);
            ADD_FAILURE() << "the program did not end";
            break;
        }
        // Any event counts, including POLLERR when the program has gone: the write then fails with
        // EPIPE, and the branch below closes the input and gives up the rest.
        if (in_at >= 0 && fds[in_at].revents) {
            const ssize_t w = write(c.in, input.data() + pos, std::min(input.size() - pos, MiB));
            if (w > 0) pos += static_cast<std::size_t>(w);
            // With keep_open the descriptor stays open after the last byte, so the program goes on
            // waiting instead of seeing the end of its input.
            if (w < 0 || (pos == input.size() && !keep_open)) {
                close(c.in);
                c.in = -1;
            }
        }
        // Both outputs go through the same steps. The tuple carries a pointer to the descriptor,
        // so storing -1 changes the child itself and lets the outer loop end once both are closed.
        for (auto [at, fd, text] : {std::tuple{out_at, &c.out, &r.out}, std::tuple{err_at, &c.err, &r.err}}) {
            if (at < 0 || !fds[at].revents) continue;
            // One read per round takes up to 64 KiB; what remains in the pipe makes the next poll
            // return at once. Zero means end of file, and it closes the descriptor just as an
            // error does.
            const ssize_t got = read(*fd, buf, sizeof buf);
            if (got > 0) {
                text->append(buf, static_cast<std::size_t>(got));
            } else {
                close(*fd);
                *fd = -1;
            }
        }
        // Also called in the round in which the output ends, with the text unchanged, so a
        // callback must cope with seeing the same output twice.
        if (on_output && out_at >= 0 && fds[out_at].revents) on_output(r.out);
    }
    if (c.in >= 0) close(c.in);
    waitpid(c.pid, &r.status, 0);
    return r;
}

// Runs the program from start to end. When the options replace or close standard input there is no
// pipe, and `input` is not sent, so such callers pass an empty text.
result run(std::string_view input, const spawn_options& o = {}) {
    child c = spawn(o);
    return communicate(c, input);
}

// The program with standard input from a regular file holding `input`.
result run_from_file(std::string_view input) {
    FILE* f = std::tmpfile();
    // The flush is needed because the program reads through the descriptor and would not see bytes
    // still held in the FILE buffer.
    if (f == nullptr || std::fwrite(input.data(), 1, input.size(), f) != input.size() || std::fflush(f) != 0) {
        ADD_FAILURE() << "cannot write a temporary file";
        if (f != nullptr) std::fclose(f);
        return {};
    }
    // The duplicated descriptor shares its offset with this one, so without the rewind the program
    // would start at the end of the file and read nothing.
    std::rewind(f);
    spawn_options o;
    o.stdin_fd = fileno(f);
    const result r = run("", o);
    std::fclose(f);
    return r;
}

// WIFEXITED comes first because the exit code has a meaning only for a normal exit; a program
// killed by a signal matches no code.
bool exited_with(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }

// Compares long texts without printing megabytes: the first difference and
// its surroundings.
::testing::AssertionResult same_bytes(const std::string& got, const std::string& want) {
    if (got == want) return ::testing::AssertionSuccess();
    std::size_t i = 0;
    while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
    // Starts 120 bytes before the difference and shows 240: a difference at byte 500 prints bytes
    // 380 to 619. If one text is a prefix of the other, i stops at the shorter length, so substr
    // still gets a start within both.
    const std::size_t from = i < 120 ? 0 : i - 120;
    return ::testing::AssertionFailure() << "differs at byte " << i << " (got " << got.size() << " bytes, want "
                                         << want.size() << ")\n got: …" << printable(got.substr(from, 240))
                                         << "\nwant: …" << printable(want.substr(from, 240));
}

// The full output of a session that ends with its input: the banner, a prompt before each answer,
// then one more prompt closed by a line feed. Without answers it is the banner and ": \n".
std::string transcript(const std::vector<std::string>& answers) {
    std::string t = banner;
    for (const auto& a : answers) t += ": " + a;
    return t + ": \n";
}

struct whole_table {
    std::string input, want;
};

whole_table table_as_input() {
    whole_table t;
    std::vector<std::string> answers;
    for (const auto& c : lines()) {
        // A case with a line feed inside would arrive as two lines through a stream, so it can
        // only be checked by calling handle_line directly.
        if (c.line.find('\n') != std::string::npos) continue;
        t.input += c.line + "\n";
        answers.push_back(c.want);
    }
    t.want = transcript(answers);
    return t;
}

TEST(Transcript, TableThroughAPipe) {
    const whole_table t = table_as_input();
    const result r = run(t.input);
    EXPECT_TRUE(same_bytes(r.out, t.want));
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(exited_with(r.status, 0));
}

TEST(Transcript, TableFromAFile) {
    const whole_table t = table_as_input();
    const result r = run_from_file(t.input);
    EXPECT_TRUE(same_bytes(r.out, t.want));
    EXPECT_TRUE(exited_with(r.status, 0));
}

TEST(Transcript, NonBlockingStandardInputAndOutput) {
    // Whoever shares the pipes may have left them non-blocking; a large
    // answer fills the output pipe, and input arrives in pieces.
    whole_table t = table_as_input();
    // Three MiB is more than the resized input pipe holds, yet under the 4 MiB limit for a field,
    // so the line is answered in full and not refused.
    const std::string var(3 * MiB, 'v');
    t.input += "1 2 1 " + var + "\n";
    // Cuts the three bytes of ": \n" that transcript put at the end; the next statement adds the
    // prompt, the long answer and that ending again.
    t.want.resize(t.want.size() - 3);  // the last prompt and the farewell
    t.want += ": " + one("0", "0", "-1", "(" + var + " + 1)^2", var) + ": \n";
    spawn_options o;
    o.nonblocking = true;
    const result r = run(t.input, o);
    EXPECT_TRUE(same_bytes(r.out, t.want));
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(exited_with(r.status, 0));
}

// An answer belongs to a line, not to a line feed: "" gives none, "\n" one and "\n\n" two, while
// "1 2 1" is answered with or without its line feed. The row with a NUL byte gives explicit
// lengths, 7 for the input and 9 for the factored form, because a plain literal would stop at the
// NUL.
TEST(Transcript, EndOfInput) {
    const std::string r121 = one("0", "0", "-1", "(x + 1)^2");
    const struct {
        std::string input;
        std::vector<std::string> answers;
    } rows[] = {
        {"", {}},
        {"1 2 1", {r121}},  // a last line without a line feed is handled
        {"1 2 1\n", {r121}},
        {"1 2 1\r\n1 0 1\r\n", {r121, none("-4")}},
        {"1 2 1\n1 0 1", {r121, none("-4")}},
        {"\n", {empty_line()}},
        {"\n\n", {empty_line(), empty_line()}},
        {"1 2", {too_few(2)}},
        {"\xFF", {invalid_utf8(1)}},
        {std::string("1 2 1 \0", 7), {one("0", "0", "-1", std::string("(\0 + 1)^2", 9), std::string(1, '\0'))}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(printable(row.input));
        const result r = run(row.input);
        EXPECT_EQ(r.out, transcript(row.answers));
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(exited_with(r.status, 0));
    }
}

TEST(Transcript, Limits) {
    const std::string var(4 * MiB, 'v');
    const std::string r121 = one("0", "0", "-1", "(x + 1)^2");
    std::string longest = "1 2 1";
    // Blanks bring the line to exactly 64 MiB. The line feed added in the table does not count
    // towards the limit, since this line must still be answered.
    longest.resize(64 * MiB, ' ');
    // One byte too many. Its single field is also beyond 4 MiB, so this row fixes that the line
    // limit is the one reported.
    const std::string over = std::string(64 * MiB + 1, '7');
    const std::string far_over = "1 2 " + std::string(66 * MiB, '1');
    // Most rows put a short line after the long one: its normal answer shows that the rest of an
    // overlong line is dropped and not taken for a new line.
    const struct {
        std::string name, input;
        std::vector<std::string> answers;
    } rows[] = {
        {"field of 4 MiB", "1 2 1 " + var + "\n1 2 1\n", {one("0", "0", "-1", "(" + var + " + 1)^2", var), r121}},
        {"field beyond 4 MiB",
         "1 2 1 " + var + "w\n1 2 1\n",
         {field_too_long(std::string(40, 'v'), 4 * MiB + 1), r121}},
        {"line of 64 MiB", longest + "\n1 0 1\n", {r121, none("-4")}},
        {"line of 64 MiB at the end", longest, {r121}},
        {"line beyond 64 MiB", over + "\n1 2 1\n", {line_too_long(), r121}},
        {"line far beyond 64 MiB", far_over + "\n1 2 1", {line_too_long(), r121}},
        {"line beyond 64 MiB at the end", far_over, {line_too_long()}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const result r = run(row.input);
        EXPECT_TRUE(same_bytes(r.out, transcript(row.answers)));
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(exited_with(r.status, 0));
    }
}

// Reads from `fd` until `text` ends with `suffix` (or 120 s pass: generous,
// for a busy machine).
bool read_until(int fd, std::string& text, std::string_view suffix) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    char buf[4096];
    // The text is checked before the first read, so the call returns at once when the suffix is
    // already there. A read may bring more than was awaited, which is why callers compare the
    // whole text afterwards.
    while (!std::string_view(text).ends_with(suffix)) {
        pollfd p{fd, POLLIN, 0};
        if (std::chrono::steady_clock::now() > deadline) return false;
        // A timeout or an interrupted poll just leads to another round; only the deadline, the end
        // of the output or a read error gives up.
        if (poll(&p, 1, 200) <= 0) continue;
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) return false;
        text.append(buf, static_cast<std::size_t>(n));
    }
    return true;
}

// Shared by the two Interactive tests. It returns void because the ASSERT macros leave the
// function with a plain return.
void answers_each_line_before_the_next_is_sent(bool nonblocking) {
    spawn_options o;
    o.nonblocking = nonblocking;
    child c = spawn(o);
    std::string out;
    ASSERT_TRUE(read_until(c.out, out, banner + ": "));
    std::string want = banner + ": ";
    for (const char* line : {"1 -5 6\n", "1 0 1\n", "1 2\n"}) {
        ASSERT_EQ(write(c.in, line, std::strlen(line)), static_cast<ssize_t>(std::strlen(line)));
        // The table holds lines without their line feed, so it is cut off before the lookup. The
        // three lines must be present there, or `answer` stays empty and the wait below cannot
        // succeed.
        const std::string content(line, std::strlen(line) - 1);
        std::string answer;
        for (const auto& row : lines())
            if (row.line == content) answer = row.want;
        want += answer + ": ";
        ASSERT_TRUE(read_until(c.out, out, want)) << printable(out);
        EXPECT_EQ(out, want);
    }
    // A line that arrives in pieces is answered once it is whole.
    ASSERT_EQ(write(c.in, "1 -5", 4), 4);
    // Gives the program time to read "1 -5" by itself before the rest completes the line to "1 -5
    // 6 t". The discriminant is 25 - 24 = 1, so the roots are (5 + 1) / 2 = 3 and (5 - 1) / 2 = 2.
    usleep(100 * 1000);
    ASSERT_EQ(write(c.in, " 6 t\n", 5), 5);
    want += two("1", "1", "3", "2", "(t - 3)(t - 2)", "t") + ": ";
    ASSERT_TRUE(read_until(c.out, out, want)) << printable(out);
    EXPECT_EQ(out, want);
    // Interrupted while waiting for a line: status 0, nothing more written.
    kill(c.pid, SIGINT);
    // Input stays open, so only the signal can end the program. The output read here is empty,
    // without the line feed that an end of input would add after the prompt.
    const result r = communicate(c, "", {}, true);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(exited_with(r.status, 0)) << r.status;
}

TEST(Interactive, EachAnswerArrivesBeforeTheNextLineIsSent) { answers_each_line_before_the_next_is_sent(false); }

// On a non-blocking input a read with nothing waiting fails with EAGAIN, which the program must
// not take for an error or an end of input.
TEST(Interactive, AlsoWithNonBlockingPipes) { answers_each_line_before_the_next_is_sent(true); }

TEST(Transcript, ByteOrderMarkOnlyAtTheVeryStartIsSkipped) {
    const std::string bom = "\xEF\xBB\xBF";
    const std::string r121 = one("0", "0", "-1", "(x + 1)^2");
    // The answer expected where the mark is not skipped: its three bytes stay glued to the first
    // coefficient, so the library is given the mark followed by "1".
    const std::string bom_field = library_failure((bom + "1").c_str(), "2", "1", quadratic::Dec);
    // A lone mark counts as empty input, while a mark and a line feed make one empty line. A mark
    // cut short is ordinary text, and so invalid UTF-8. Each row runs from a pipe and from a file
    // with the same expected output.
    const struct {
        std::string input;
        std::vector<std::string> answers;
    } rows[] = {
        {bom + "1 2 1\n", {r121}},
        {bom, {}},
        {bom + "\n", {empty_line()}},
        {bom + bom + "1 2 1\n", {bom_field}},  // only the first one
        {"1 2 1\n" + bom + "1 2 1\n", {r121, bom_field}},
        {" " + bom + "1 2 1\n", {bom_field}},  // not at the very start
        {"\xEF\xBB\n", {invalid_utf8(1)}},     // a mark cut short is not one
        {"\xEF\xBB", {invalid_utf8(1)}},
        {std::string("\xEF") + "1 2 1\n", {invalid_utf8(1)}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(printable(row.input));
        const result piped = run(row.input);
        EXPECT_EQ(piped.out, transcript(row.answers));
        EXPECT_TRUE(exited_with(piped.status, 0));

        const result from_file = run_from_file(row.input);
        EXPECT_EQ(from_file.out, transcript(row.answers));
    }
}

TEST(Transcript, ByteOrderMarkInPieces) {
    // The mark arrives a byte at a time; the line after it is answered.
    child c = spawn();
    std::string out;
    ASSERT_TRUE(read_until(c.out, out, banner + ": "));
    for (const char* piece : {"\xEF", "\xBB", "\xBF", "1 2 1\n"}) {
        ASSERT_EQ(write(c.in, piece, std::strlen(piece)), static_cast<ssize_t>(std::strlen(piece)));
        // The pauses make it likely that each byte arrives in a read of its own, so the program
        // has to hold back a partial mark until it can decide.
        usleep(20 * 1000);
    }
    const std::string want = banner + ": " + one("0", "0", "-1", "(x + 1)^2") + ": ";
    ASSERT_TRUE(read_until(c.out, out, want)) << printable(out);
    const result r = communicate(c, "");
    // read_until has already taken everything up to the second prompt, so only the closing line
    // feed is left.
    EXPECT_EQ(r.out, "\n");
    EXPECT_TRUE(exited_with(r.status, 0));
}

TEST(Interrupt, BusyProgramEndsAtOnceWithEveryAnswerSoFarWhole) {
    std::string input;
    std::vector<std::string> answers;
    const char* const cycle[] = {"1 -5 6", "1 0 1", "1 2 1", "2 -4 -6 -f", "1 2", "1 1.50 0"};
    std::vector<std::string> wants;
    for (const char* l : cycle)
        for (const auto& row : lines())
            if (row.line == l) {
                wants.push_back(row.want);
                break;
            }
    // Each line must have been found once. With one missing, wants would be shorter than cycle,
    // and the same index would pair lines with the wrong answers.
    ASSERT_EQ(wants.size(), std::size(cycle));
    // So many lines that the program is still far from the end when the first 64 KiB of output
    // have been seen, which is when the interrupt is sent.
    for (int i = 0; i < 300000; ++i) {
        input += cycle[i % std::size(cycle)];
        input += '\n';
        answers.push_back(wants[i % std::size(cycle)]);
    }
    const std::string full = transcript(answers);

    child c = spawn();
    bool sent = false;
    const result r = communicate(c, input, [&](const std::string& out) {
        // More than 64 KiB of output shows that the program is inside its loop, and `sent` keeps
        // later reads from signalling again. Input still unsent when the program ends fails with
        // EPIPE, and communicate drops it.
        if (!sent && out.size() > 64 * 1024) {
            kill(c.pid, SIGINT);
            sent = true;
        }
    });
    ASSERT_TRUE(sent);
    EXPECT_TRUE(exited_with(r.status, 0)) << r.status;
    EXPECT_EQ(r.err, "");
    EXPECT_LT(r.out.size(), full.size()) << "the program was not interrupted";
    EXPECT_TRUE(same_bytes(r.out, full.substr(0, r.out.size())));
    // Answers are written whole: the output ends with a prompt or a line.
    EXPECT_TRUE(r.out.ends_with(": ") || r.out.ends_with("\n"));
}

TEST(Interrupt, EndsEvenWhenTheOutputIsNotReadAnyMore) {
    // Standard output is a pipe nobody reads: the program blocks writing.
    // An interrupt still ends it, with status 0, after a short grace time.
    std::string input;
    // 9000 lines of 7 bytes make 63000, under the 65536 bytes a Linux pipe holds by default, so
    // the single write below finishes even if the larger size was refused.
    for (int i = 0; i < 9000; ++i) input += "1 -5 6\n";  // fits the input pipe
    child c = spawn();
    ASSERT_EQ(write(c.in, input.data(), input.size()), static_cast<ssize_t>(input.size()));
    close(c.in);
    c.in = -1;
    // Interrupt only once the program has filled most of the output pipe:
    // it is then well inside its loop, writing or blocked on the write.
    const int capacity = fcntl(c.out, F_GETPIPE_SZ);
    ASSERT_GT(capacity, 0);
    const auto filled = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    // FIONREAD gives the bytes waiting unread in the pipe, without taking any. With a capacity of
    // 65536 the loop ends at 32768 queued bytes.
    for (int queued = 0; ioctl(c.out, FIONREAD, &queued) == 0 && queued < capacity / 2;) {
        ASSERT_LT(std::chrono::steady_clock::now(), filled) << "the program wrote only " << queued << " bytes";
        usleep(10 * 1000);
    }
    std::string out;
    char buf[1 << 16];
    kill(c.pid, SIGINT);
    // Stays -1 until waitpid reports the end. That value reads as neither exited nor signalled,
    // and the check after the loop uses this to recognise a program that is still running.
    int status = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (waitpid(c.pid, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline) usleep(20 * 1000);
    if (!WIFEXITED(status) && !WIFSIGNALED(status)) {
        kill(c.pid, SIGKILL);
        waitpid(c.pid, &status, 0);
        FAIL() << "the program did not end";
    }
    EXPECT_TRUE(exited_with(status, 0)) << status;
    // The pipe keeps its contents after the writer has gone, so the output can be drained now;
    // reading earlier would have unblocked the program and defeated the test.
    for (ssize_t n; (n = read(c.out, buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
    std::vector<std::string> answers(9000, two("1", "1", "3", "2", "(x - 3)(x - 2)"));
    const std::string full = transcript(answers);
    EXPECT_GT(out.size(), 0u);
    // Only a prefix is required, with no condition on where it stops, because the last write may
    // have been cut off while it was blocked.
    EXPECT_TRUE(same_bytes(out, full.substr(0, out.size())));
    close(c.out);
    close(c.err);
}

TEST(Faults, WriteErrorsAreReportedWithStatusOne) {
    for (const out_to where : {out_to::closed, out_to::dev_full}) {
        // Even empty input must fail, since the banner and the prompt have to be written. The 3
        // MiB of line feeds exceed the input pipe, so there the program can end while input is
        // still being sent.
        for (const std::string& input : {std::string(), std::string("1 2 1\n"), std::string(3 * MiB, '\n')}) {
            SCOPED_TRACE(where == out_to::closed ? "standard output closed" : "/dev/full");
            spawn_options o;
            o.out = where;
            const result r = run(input, o);
            EXPECT_TRUE(exited_with(r.status, 1)) << r.status;
            EXPECT_TRUE(r.err.starts_with("quadratic: ")) << r.err;
            // One line feed in all, together with the check that the text ends with it, means
            // exactly one complete line.
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
            EXPECT_TRUE(r.err.ends_with("\n"));
        }
    }
}

TEST(Faults, BrokenPipeEndsSilentlyBySigpipe) {
    for (const bool default_sigpipe : {true, false}) {
        SCOPED_TRACE(default_sigpipe ? "SIGPIPE default" : "SIGPIPE ignored by the parent");
        spawn_options o;
        o.out = out_to::broken_pipe;
        o.default_sigpipe = default_sigpipe;
        const result r = run(std::string(100000, '\n'), o);
        // The status must show death by SIGPIPE in both runs. Where the signal was ignored at the
        // start, the failed write does not kill the program, so it has to end itself by that
        // signal.
        EXPECT_TRUE(WIFSIGNALED(r.status) && WTERMSIG(r.status) == SIGPIPE) << r.status;
        EXPECT_EQ(r.err, "");
    }
}

TEST(Faults, ReadErrorsAreReportedWithStatusOne) {
    // A directory can be opened for reading, but read on it fails with EISDIR; with standard input
    // closed the read fails with EBADF. Both runs must end alike.
    const int dir = open("/", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(dir, 0);
    spawn_options from_dir;
    from_dir.stdin_fd = dir;
    spawn_options closed;
    closed.closed_stdin = true;
    for (const spawn_options& o : {from_dir, closed}) {
        const result r = run("", o);
        EXPECT_TRUE(exited_with(r.status, 1)) << r.status;
        EXPECT_EQ(r.out, banner + ": ");  // what was produced is written first
        EXPECT_TRUE(r.err.starts_with("quadratic: ")) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    // Closed only after the loop, as spawn duplicates the descriptor and leaves the original open.
    close(dir);
}

// The command line: --help and --version answer on standard output and read
// nothing; anything else is refused with one line on standard error and
// status 2, so that an equation typed as arguments is never silently lost.
const std::string help =
    "Використання: quadratic [--help | --version | --steps]\n"
    "\n"
    "Розв'язує квадратні рівняння a·x² + b·x + c = 0 і показує хід розв'язку:\n"
    "дискримінант D, √D, корені та розклад на множники. Рівняння програма\n"
    "читає зі стандартного вводу (термінала, файлу чи каналу), по одному в рядку:\n"
    "\n"
    "    a b c [змінна] [-f]\n"
    "\n"
    "  a b c    коефіцієнти: десяткові числа (2, -1.5, .5, 3e-4, Infinity)\n"
    "           або звичайні дроби (3, -1/2, 0.25)\n"
    "  змінна   назва змінної у відповіді (без неї — x)\n"
    "  -f       рахувати точно, у звичайних дробах; коефіцієнт зі скісною\n"
    "           рискою вмикає їх і без -f\n"
    "\n"
    "Кінець вводу (Ctrl-D на порожньому рядку) або Ctrl-C завершує програму.\n"
    "Приклад: echo '1 -5 6' | quadratic\n"
    "\n"
    "  --help     вивести цей текст\n"
    "  --version  вивести версію\n"
    "  --steps    показувати перед кожною відповіддю хід розв'язання крок за кроком\n";

// `quoted` comes with its guillemets and escapes already applied, so each row spells out exactly
// how the argument has to appear.
std::string refused(const std::string& quoted) {
    return "quadratic: зайвий аргумент " + quoted +
           ": програма не приймає аргументів, рівняння читає зі свого вводу; використання: quadratic [--help | "
           "--version | --steps]\n";
}

TEST(Arguments, AnsweredOrRefusedWithoutReadingInput) {
    const std::string version = "quadratic " + std::string(quadratic::VERSION) + "\n";
    // The argument named is the first one not accepted: "1" for three separate fields, but
    // "--version" after "--help". A line feed or tab inside it appears as \n or \t, which keeps
    // the message to one line, and 50 sevens are cut to 40 and an ellipsis.
    const struct {
        std::vector<std::string> args;
        std::string out, err;
        int status;
    } rows[] = {
        {{"--help"}, help, "", 0},
        {{"--version"}, version, "", 0},
        // An equation on the command line: refused, its first field named.
        {{"1", "-5", "6"}, "", refused("«1»"), 2},
        {{"1 -5 6"}, "", refused("«1 -5 6»"), 2},
        // Near misses and extras of the two accepted arguments.
        {{"-h"}, "", refused("«-h»"), 2},
        {{"--versio"}, "", refused("«--versio»"), 2},
        {{"--help=all"}, "", refused("«--help=all»"), 2},
        {{"--help", "--version"}, "", refused("«--version»"), 2},
        {{"--version", "1"}, "", refused("«1»"), 2},
        {{"--steps", "--help"}, "", refused("«--help»"), 2},
        {{"--step"}, "", refused("«--step»"), 2},
        {{"--", "--help"}, "", refused("«--»"), 2},
        {{"-f"}, "", refused("«-f»"), 2},
        // Still one line whatever the argument holds.
        {{""}, "", refused("«»"), 2},
        {{"1\n-5\t6"}, "", refused("«1\\n-5\\t6»"), 2},
        {{std::string(50, '7')}, "", refused("«" + std::string(40, '7') + "…»"), 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(printable(row.args.front()) + (row.args.size() > 1 ? " …" : ""));
        spawn_options o;
        o.args = row.args;
        // A valid equation waits on standard input in each run; if the program read it, its answer
        // would show up in the output.
        const result r = run("1 -5 6\n", o);
        EXPECT_EQ(r.out, row.out);
        EXPECT_EQ(r.err, row.err);
        EXPECT_TRUE(exited_with(r.status, row.status)) << r.status;
    }
}

// --steps: before each answer, and before the failure of a line that the
// working stops, the working step by step; the answers themselves as
// without it.
TEST(Arguments, StepsBeforeEachAnswer) {
    spawn_options o;
    o.args = {"--steps"};
    // The lines cover two roots with a named variable, rounding to 28 digits, a negative
    // discriminant in fractions, working that stops at 0/0, and a line too short for any working.
    // In the second, 4·a needs 29 digits and is rounded, so D is 3.999…9, yet it becomes 4.0 as a
    // double and the root is 2.0.
    const result r = run("1 -5 6 t\n0.3333333333333333333333333333 0 -3\n1 1 1 -f\n0 1 1\n1 2\n", o);
    const std::string want =
        banner + ": " +
        "\nХід розв'язання:\n  a = 1\n  b = -5\n  c = 6\n  b² = (-5)² = 25\n  4·a = 4·1 = 4\n"
        "  (4·a)·c = 4·6 = 24\n  D = b² - (4·a)·c = 25 - 24 = 1\n  D > 0\n  D як число double = 1.0\n"
        "  √ цього числа в double = 1.0\n  √D = 1.0\n  -b = 5\n  -b + √D = 5 + 1.0 = 6.0\n  2·a = 2·1 = 2\n"
        "  t1 = (-b + √D) / (2·a) = 6.0 / 2 = 3.0\n  -b - √D = 5 - 1.0 = 4.0\n"
        "  t2 = (-b - √D) / (2·a) = 4.0 / 2 = 2.0\n"
        "\nD = 1\n√D = 1\nt1 = 3\nt2 = 2\n\n(t - 3)(t - 2)\n: " +
        "\nХід розв'язання:\n  a = 0.3333333333333333333333333333\n  b = 0\n  c = -3\n  b² = 0² = 0\n"
        "  4·a = 4·0.3333333333333333333333333333 = 1.333333333333333333333333333 (округлено до 28 значущих цифр)\n"
        "  (4·a)·c = 1.333333333333333333333333333·(-3) = -3.999999999999999999999999999\n"
        "  D = b² - (4·a)·c = 0 - (-3.999999999999999999999999999) = 3.999999999999999999999999999\n  D > 0\n"
        "  D як число double = 4.0\n  √ цього числа в double = 2.0\n  √D = 2.0\n  -b = 0\n"
        "  -b + √D = 0 + 2.0 = 2.0\n  2·a = 2·0.3333333333333333333333333333 = 0.6666666666666666666666666666\n"
        "  x1 = (-b + √D) / (2·a) = 2.0 / 0.6666666666666666666666666666 = 3.000000000000000000000000000 "
        "(округлено до 28 значущих цифр)\n  -b - √D = 0 - 2.0 = -2.0\n"
        "  x2 = (-b - √D) / (2·a) = -2.0 / 0.6666666666666666666666666666 = -3.000000000000000000000000000 "
        "(округлено до 28 значущих цифр)\n"
        "\nD = 3.999999999999999999999999999\n√D = 2\nx1 = 3\nx2 = -3\n\n0.3333333333333333333333333333(x - 3)(x + 3)\n"
        ": " +
        "\nХід розв'язання:\n  a = 1\n  b = 1\n  c = 1\n  b² = 1² = 1\n  4·a = 4·1 = 4\n  (4·a)·c = 4·1 = 4\n"
        "  D = b² - (4·a)·c = 1 - 4 = -3\n  D < 0\n\nD = -3\n√D = None\nНемає коренів\n: " +
        "\nХід розв'язання:\n  a = 0\n  b = 1\n  c = 1\n  b² = 1² = 1\n  4·a = 4·0 = 0\n  (4·a)·c = 0·1 = 0\n"
        "  D = b² - (4·a)·c = 1 - 0 = 1\n  D > 0\n  D як число double = 1.0\n  √ цього числа в double = 1.0\n"
        "  √D = 1.0\n  -b = -1\n  -b + √D = -1 + 1.0 = 0.0\n  2·a = 2·0 = 0\n"
        "  x1 = (-b + √D) / (2·a) = 0.0 / 0 — крок не вдався\n"
        "Недопустима операція 0/0: 2·a дорівнює нулю, тож рівняння не квадратне\n: " +
        "Замало коефіцієнтів: потрібно три (a b c), а введено два, наприклад 1 -5 6\n: \n";
    EXPECT_EQ(r.out, want);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(exited_with(r.status, 0)) << r.status;
}

TEST(Arguments, WriteErrorOfTheAnswerIsReported) {
    for (const std::string arg : {"--help", "--version"}) {
        SCOPED_TRACE(arg);
        spawn_options o;
        o.args = {arg};
        // On a writable output both arguments end with status 0; here the text cannot be written,
        // so the status has to be 1, and not the 2 of a refused argument.
        o.out = out_to::dev_full;
        const result r = run("", o);
        EXPECT_TRUE(exited_with(r.status, 1)) << r.status;
        EXPECT_TRUE(r.err.starts_with("quadratic: ")) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

}  // namespace
