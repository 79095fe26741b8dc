// Makes the manual page appgen-cli(1) from its prose and the command table the program prints
// its help from, so the page names the same commands, options and exit statuses as --help.
//
//   cli_man_page TEMPLATE OUT
//
// TEMPLATE is the page with the lines %%COMMANDS%%, %%OPTIONS%% and %%CODES%%, which become the
// commands with their arguments, options and exit statuses, the program's own options, and
// the codes of the template's choices with their names.
//
//   cli_man_page --guide-codes
//
// prints the same codes as the user guide's list has them, in Markdown, for the guide's test.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "cli/command_table.h"
#include "template/choice_names.h"

using namespace appgen::cli;

namespace {

// Text as roff prints it: hyphens are minus signs, backslashes literal, and no line starts a
// request.
std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '-')
            out += "\\-";
        else if (c == '\\')
            out += "\\e";
        else
            out += c;
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

bool isPlaceholder(std::string_view word) {
    bool letter = false;
    for (const char c : word) {
        if (std::islower(static_cast<unsigned char>(c))) return word == "IN.json";
        letter = letter || std::isupper(static_cast<unsigned char>(c));
    }
    return letter;
}

// A synopsis word by word: literal words bold, the values to fill in italic, brackets and
// ellipses plain.
std::string synopsis(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(' '), text.size());
        std::string_view word = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!out.empty()) out += ' ';
        std::size_t open = 0;
        while (open < word.size() && word[open] == '[')
            ++open;
        const std::string_view before = word.substr(0, open);
        word.remove_prefix(open);
        std::size_t close = word.size();
        while (close > 0 && word[close - 1] == ']')
            --close;
        const std::string_view after = word.substr(close);
        word = word.substr(0, close);
        out += before;
        if (word == "..." || word == "-" || word == "|")
            out += escaped(word);
        else if (!word.empty())
            out += (isPlaceholder(word) ? "\\fI" : "\\fB") + escaped(word) + "\\fR";
        out += after;
    }
    return out;
}

// "one line of text" as a sentence.
std::string sentence(std::string_view text) {
    std::string out = escaped(text);
    if (!out.empty()) out[0] = char(std::toupper(static_cast<unsigned char>(out[0])));
    if (!out.empty() && out.back() != '.') out += '.';
    return out;
}

void items(std::ostringstream& out, std::span<const UsageItem> list) {
    for (const UsageItem& item : list)
        out << ".TP\n" << synopsis(item.name) << "\n" << sentence(item.description) << "\n";
}

std::string commandsText() {
    std::ostringstream out;
    for (const Command& command : commands()) {
        out << ".TP\n" << synopsis(command.synopsis) << "\n" << sentence(command.summary) << "\n";
        out << ".RS\n";
        items(out, command.arguments);
        for (const Flag& flag : command.flags)
            out << ".TP\n"
                << synopsis(flagUsageName(flag)) << "\n"
                << sentence(flag.description) << "\n";
        out << ".PP\nExit status:\n.RS\n";
        for (const ExitStatus& exit : command.exitStatuses)
            out << ".TP 3\n.B " << exit.status << "\n" << escaped(exit.meaning) << "\n";
        out << ".RE\n.RE\n";
    }
    return out.str();
}

std::string programOptionsText() {
    std::ostringstream out;
    items(out, programOptions());
    return out.str();
}

std::string codesText() {
    std::ostringstream out;
    for (const appgen::ChoiceField& field : appgen::choiceFields())
        out << ".TP\n.B " << escaped(field.paths) << "\n"
            << escaped(appgen::listedCodes(field)) << "\n";
    return out.str();
}

std::string guideCodes() {
    std::ostringstream out;
    for (const appgen::ChoiceField& field : appgen::choiceFields())
        out << "- `" << field.paths << "`: " << appgen::listedCodes(field) << "\n";
    return out.str();
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--guide-codes") {
        std::fputs(guideCodes().c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: cli_man_page TEMPLATE OUT | --guide-codes\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "cli_man_page: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ostringstream page;
    std::string line;
    int markers = 0;
    while (std::getline(in, line)) {
        if (line == "%%COMMANDS%%") {
            page << commandsText();
            ++markers;
        } else if (line == "%%OPTIONS%%") {
            page << programOptionsText();
            ++markers;
        } else if (line == "%%CODES%%") {
            page << codesText();
            ++markers;
        } else {
            page << line << "\n";
        }
    }
    if (markers != 3) {
        std::fprintf(stderr,
                     "cli_man_page: %s lacks a line %%%%COMMANDS%%%%, %%%%OPTIONS%%%% or "
                     "%%%%CODES%%%%\n",
                     argv[1]);
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << page.str();
    out.close();
    if (!out) {
        std::fprintf(stderr, "cli_man_page: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
