// Names the ids a new text or control takes, from the registry of label tables
// (shell/label_tables.h) and the controls that show no pack's text: the next pack id of
// appgen's own texts, and for each window the next control id in each hundred it uses. Ids
// that two rows give different texts are listed on standard error, and the exit status is 1.
//
//   free_ids
#include <cstdio>
#include <string>

#include "shell/label_ids.h"

using namespace appgen;

int main(int argc, char**) {
    if (argc != 1) {
        std::fprintf(stderr, "usage: free_ids\n");
        return 2;
    }
    const auto tables = allLabelTables();
    const int pack = nextOwnPackId(builtinStrings(), tables);
    if (pack < LanguageTableSize)
        std::printf("pack id: %d (appgen's own texts: %d to %d)\n", pack, FirstOwnTextId,
                    LanguageTableSize - 1);
    else
        std::printf("pack id: none left (appgen's own texts: %d to %d)\n", FirstOwnTextId,
                    LanguageTableSize - 1);
    std::printf("control ids: the one after the highest a window uses in each hundred\n");
    for (const WindowFreeIds& window : nextFreeControlIds(tables, untranslatedControls())) {
        std::string line = "  " + std::string(window.window) + ":";
        for (const FreeControlId& f : window.free)
            line += f.next < f.hundred + 100 ? " " + std::to_string(f.next)
                                             : " (" + std::to_string(f.hundred) + " to " +
                                                   std::to_string(f.hundred + 99) + " full)";
        std::printf("%s\n", line.c_str());
    }
    int status = 0;
    for (const auto& clashes :
         {packIdClashes(builtinStrings(), tables), controlIdClashes(tables, severalTextControls())})
        for (const std::string& clash : clashes) {
            std::fprintf(stderr, "free_ids: two texts for one id: %s\n", clash.c_str());
            status = 1;
        }
    return status;
}
