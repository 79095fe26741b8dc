// Writes the content security policy's hash of one of the web page's fixed scripts, as the page
// holds it, beside the script at build time: web_script_hash SCRIPT OUT
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "shell/web_page.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: web_script_hash SCRIPT OUT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string script{std::istreambuf_iterator<char>(in), {}};
    if (!in.eof() && in.fail()) {
        std::fprintf(stderr, "web_script_hash: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << appgen::webScriptHash(script) << '\n';
    if (!out.flush()) {
        std::fprintf(stderr, "web_script_hash: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
