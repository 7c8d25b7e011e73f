#include "shell/CompanyPresets.h"

#include "core/Globals.h"
#include "core/Module1.h"
#include "masterdata/ClsImage.h"
#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/MessageService.h"
#include "platform/Recordset.h"

#include <QFile>
#include <QFileInfo>

namespace shell {
namespace {

const QString kLogoTable = QStringLiteral("SysLogoImage");
const QString kLogoColumn = QStringLiteral("LogoImage");

// A database made before the shop name joined the presets gets its field on
// the first save.
void addNameField(platform::Connection& conn) {
    platform::Recordset rs;
    rs.open(QStringLiteral("Select * from sysSet"), conn);
    const bool has = rs.hasField(QStringLiteral("ShopTitle"));
    rs.close();
    if (!has)
        conn.executeScript(QStringLiteral("ALTER TABLE sysSet ADD COLUMN ShopTitle TEXT COLLATE NOCASE"));
}

}  // namespace

CompanyPresets CurrentPresets() {
    CompanyPresets p;
    p.name = CoName;
    p.address = CoAddress;
    p.tel = CoTel;
    p.fax = CoFax;
    p.sideText = DpSkInfo;
    p.mergedStock = SMIsTotal;
    p.halfProcessing = IsSPJg;
    return p;
}

QString WriteLogoFile(platform::Connection& conn) {
    // No stored logo leaves the file alone; ClsImage keeps the reason to itself.
    ClsImage image;
    image.GetImage2(conn, kLogoTable, kLogoColumn, QString(), LogoFile);
    return QFileInfo(LogoFile).isFile() ? LogoFile : QString();
}

bool HasStoredLogo(platform::Connection& conn) {
    try {
        return !conn.scalar(QStringLiteral("Select LogoImage from SysLogoImage Order by ID")).toByteArray().isEmpty();
    } catch (const platform::DbError&) {
        return false;
    }
}

bool SavePresets(platform::Connection& conn, const CompanyPresets& presets,
                 const std::optional<QString>& logoFile) {
    // ClsImage tells its failures itself; they wait until the transaction has ended.
    platform::HeldMessages held;
    QString failure;
    try {
        platform::Transaction transaction(conn);
        if (conn.scalar(QStringLiteral("Select Count(*) from SysLogoImage")).toLongLong() == 0)
            conn.execute(QStringLiteral("Insert into SysLogoImage (LogoImage) values (Null)"));
        // A logo that cannot be stored takes the presets back too.
        ClsImage image;
        if (logoFile && !image.SaveImage2(conn, kLogoTable, kLogoColumn, QString(), *logoFile)) return false;
        addNameField(conn);
        const QVariantList values{presets.sideText,    presets.address,        presets.tel, presets.fax,
                                  presets.mergedStock, presets.halfProcessing, presets.name};
        // The table holds one row, so the update has no condition.
        if (conn.execute(QStringLiteral("Update sysSet set DpSkInfo=?, CoAddress=?, CoTel=?, CoFax=?, "
                                        "SMIsTotal=?, IsSPJg=?, ShopTitle=?"),
                         values) == 0)
            conn.execute(QStringLiteral("Insert into sysSet (DpSkInfo, CoAddress, CoTel, CoFax, SMIsTotal, "
                                        "IsSPJg, ShopTitle) values (?,?,?,?,?,?,?)"),
                         values);
        transaction.commit();
    } catch (const platform::DbError& e) {
        failure = e.message();
    }
    held.release();
    if (!failure.isEmpty()) {
        Module1::ShowErr(failure);
        return false;
    }
    CoAddress = presets.address;
    CoTel = presets.tel;
    CoFax = presets.fax;
    DpSkInfo = presets.sideText;
    SMIsTotal = presets.mergedStock;
    IsSPJg = presets.halfProcessing;
    Module1::SetShopName(presets.name);
    // The printed logo follows the stored one at once.
    if (!logoFile) {
        // The stored logo is as it was, and so is its file.
    } else if (logoFile->isEmpty()) {
        QFile::remove(LogoFile);
    } else if (QFileInfo(*logoFile).absoluteFilePath() != QFileInfo(LogoFile).absoluteFilePath()) {
        ClsImage image;
        image.GetImage2(conn, kLogoTable, kLogoColumn, QString(), LogoFile);
    }
    return true;
}

}  // namespace shell
