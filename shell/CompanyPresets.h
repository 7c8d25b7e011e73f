#pragma once
#include <QString>

#include <optional>

namespace platform {
class Connection;
}

namespace shell {

// What the presets dialog edits: the company data printouts carry, the side text
// of the delivery note and the two stock switches.
struct CompanyPresets {
    QString name;            // the shop name (sysSet.ShopTitle); blank: the settings file's
    QString address;         // CoAddress
    QString tel;             // CoTel
    QString fax;             // CoFax
    QString sideText;        // DpSkInfo
    bool mergedStock = false;     // SMIsTotal: the stock does not tell piece lengths apart
    bool halfProcessing = false;  // IsSPJg: the stock does not tell colour and dye lot apart
};

// The presets as the program holds them now (the globals).
CompanyPresets CurrentPresets();

// Writes the stored logo (SysLogoImage.LogoImage) into LogoFile. Returns LogoFile
// when that file exists afterwards (a file left from earlier included), else "".
QString WriteLogoFile(platform::Connection& conn);

// Whether a logo is stored, whether or not it can be shown.
bool HasStoredLogo(platform::Connection& conn);

// Stores the presets and the logo in one transaction: the logo is the bytes of
// `logoFile`, or no logo (Null) when it is "", or the stored logo as it is when
// none is given. Afterwards the globals hold the new presets and LogoFile the new
// logo (removed when there is none). A failure shows the error box, stores
// nothing and leaves the globals and LogoFile as they were.
bool SavePresets(platform::Connection& conn, const CompanyPresets& presets,
                 const std::optional<QString>& logoFile);

}  // namespace shell
