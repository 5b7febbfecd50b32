#pragma once

// A database file damaged part-way, for the tests of how each path reports
// it: one table T (k INTEGER PRIMARY KEY, v TEXT) of 3000 rows whose middle
// pages are overwritten with garbage. The header and the schema are whole,
// so the file opens, and the damage is met only when those rows are read.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace fx::teste {

inline QString criarBancoDanificado(const QString &caminho)
{
    QFile::remove(caminho);
    sqlite3 *db = nullptr;
    EXPECT_EQ(sqlite3_open(QFile::encodeName(caminho).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db,
                           "PRAGMA page_size = 4096; CREATE TABLE T (k INTEGER PRIMARY KEY, v TEXT);"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
                           " INSERT INTO T SELECT i, printf('%.200c', 'v') FROM n;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek((f.size() / 2) / 4096 * 4096);
    f.write(QByteArray(3 * 4096, '\xff'));
    f.close();
    return caminho;
}

} // namespace fx::teste
