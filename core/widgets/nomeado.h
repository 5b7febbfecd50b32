#pragma once

// A control given its object name as it is made, the name by which the
// screen's tests, pickers and checks find it:
//
//   auto *t = nomeado(new QLineEdit(pai), "txtCidade");

#include <QObject>
#include <QString>

namespace fx {

template <class T>
T *nomeado(T *w, const char *nome)
{
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

template <class T>
T *nomeado(T *w, const QString &nome)
{
    w->setObjectName(nome);
    return w;
}

} // namespace fx
