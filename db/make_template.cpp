// Builds the template database from schema.sql, keyed with the database password.
#include "core/ModStart.h"
#include "platform/Connection.h"
#include "platform/DbError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // argc counts the program name, so 3 means two arguments. Exit code 2 marks wrong usage, 1 a
    // failed read, build or rename.
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_template schema.sql output.mdb\n");
        return 2;
    }
    QFile schema(QString::fromLocal8Bit(argv[1]));
    if (!schema.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QString target = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(QFileInfo(target).absolutePath());
    // Built beside the target under another name, so a failing schema leaves an existing target as
    // it was.
    const QString building = target + ".building";
    QFile::remove(building);
    try {
        platform::Connection conn;
        conn.create(building, ModStart::DatabasePassword());
        // One transaction around the script, so its tables and rows are committed together.
        conn.executeScript("BEGIN");
        conn.executeScript(QString::fromUtf8(schema.readAll()));
        conn.executeScript("COMMIT");
        // Closed before the rename, since Windows can refuse to rename an open file.
        conn.close();
    } catch (const platform::DbError& e) {
        std::fprintf(stderr, "schema failed: %s\n", qPrintable(e.message()));
        QFile::remove(building);
        return 1;
    }
    // QFile::rename does not overwrite, so an old target has to go first.
    QFile::remove(target);
    if (!QFile::rename(building, target)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
