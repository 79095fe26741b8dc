// The German pack of the guide's pictures: the English pack that `appgen-cli strings` printed,
// named "Deutsch", with the menu's and the Preferences dialog's texts translated.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace appgen::tools {

// The German texts of the pictures, in Windows-1252 as packs are: the menu and the Preferences
// dialog's labels.
inline const std::map<int, std::string> GermanTexts = {
    {12, "&Laden \xFC"
         "ber :"},
    {13, "&COM-Port (1 ~ 255) :"},
    {14, "&Baudrate :"},
    {15, "&Zuletzt bearbeitete Datei laden."},
    {16, "Immer im &Vordergrund."},
    {17, "&Sprache :"},
    {981, "&Neu\tStrg+N"},
    {982, "\xD6"
          "&ffnen...\tStrg+O"},
    {983, "&Speichern\tStrg+S"},
    {984, "Speichern &unter..."},
    {985, "&Bearbeiten\tStrg+E"},
    {986, "&Einstellungen..."},
    {987, "Anwendung &laden"},
    {988, "\xDC"
          "ber..."},
    {989, "&Beenden\tAlt+F4"},
    {2001, "Entwurf &pr\xFC"
           "fen..."},
    {2011, "Serielle &Ports:"},
    {2012, "&Aktualisieren"},
    {2014, "Ger\xE4t"},
    {2015, "Beschreibung"},
    {2016, "Hersteller"},
    {2017, "Seriennummer"},
};

// A German pack made as the guide tells: the English pack that `appgen-cli strings` printed,
// named "Deutsch", with some of its texts translated.
inline bool writeGermanPack(const std::filesystem::path& english,
                            const std::filesystem::path& german) {
    std::ifstream in(english, std::ios::binary);
    if (!in) return false;
    std::ofstream out(german, std::ios::binary);
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        if (first) {
            out << "Deutsch\r\n";
            first = false;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos) {
            const auto text = GermanTexts.find(std::atoi(line.substr(0, equals).c_str()));
            if (text != GermanTexts.end()) line = line.substr(0, equals + 1) + text->second + "\r";
        }
        out << line << "\n";
    }
    return !first && out.good();
}

} // namespace appgen::tools
