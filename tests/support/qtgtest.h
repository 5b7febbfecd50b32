#pragma once

// How GoogleTest prints Qt's texts and values in failure messages. Every
// test file includes this one definition: two of them in one program would
// clash.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <ostream>
#include <string>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << "{\"" << l.join(QStringLiteral("\", \"")).toStdString() << "\"}";
}

inline void PrintTo(const QVariant &v, std::ostream *os)
{
    *os << (v.isNull() ? std::string("NULL") : (v.typeName() + std::string(" ") + v.toString().toStdString()));
}
