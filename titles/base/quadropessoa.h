#pragma once

// QuadroPessoa: the payer's frame ("Pagador", fraSacado) or the drawer's
// ("Sacador", frasacador) of the title screens, a part TelaTitulo is
// composed of. Both are one kind of frame: the inscription's type options,
// the inscription, the payer register's picker button, the name, address,
// CEP, city and UF, each under the family's name for its role (the payer's
// OptCNPJSAC, mskInscricao_sac, txtnomesacado, ...; the drawer's
// optCnpjSacador, mskInscricao_sacador, txtsacador, ...). The payer has a
// third type, "Outros", and the hidden look-up button.
//
// The frame fills itself from a stored title's person without running any
// handler, reads itself back into the title's record (PessoaTitulo), empties
// itself, and takes a person from the payer register when its inscription
// is complete. What the screen does around it (its options' Clicks, the
// fields' leave checks) stays the screen's.
//
//   pagador->preencher(tituloLido.pagador());
//   dados.sacado = pagador->ler();

#include "titles/base/dadostitulo.h"
#include "titles/base/tabelastitulo.h"

#include <QGroupBox>
#include <QString>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace fx {
class MaskField;
}

namespace fx::titles {

class QuadroPessoa : public QGroupBox {
    Q_OBJECT
public:
    enum class Papel { Pagador, Sacador };
    // Completa: the whole frame on two lines. SoNome: the types, the
    // inscription and the name on one line, nothing else (the drawer of the
    // screen that makes titles from a remittance file).
    enum class Forma { Completa, SoNome };

    QuadroPessoa(Papel papel, QWidget *pai, Forma forma = Forma::Completa);
    ~QuadroPessoa() override;

    Papel papel() const { return m_papel; }

    QRadioButton *cnpj = nullptr;
    QRadioButton *cpf = nullptr;
    QRadioButton *outros = nullptr; // the payer's only; hidden until a screen shows it
    fx::MaskField *inscricao = nullptr;
    // The payer register's picker (CmdPesquisa_Sacado, CmdPesquisa_Sacador).
    QPushButton *selecionar = nullptr;
    // The payer's hidden look-up button (CmdPesquisa).
    QPushButton *pesquisar = nullptr;
    QLabel *lblNome = nullptr;
    QLineEdit *nome = nullptr;
    QLabel *lblEndereco = nullptr;
    QLineEdit *endereco = nullptr;
    QLabel *lblCep = nullptr;
    fx::MaskField *cep = nullptr;
    QLabel *lblCidade = nullptr;
    QLineEdit *cidade = nullptr;
    QLabel *lblUF = nullptr;
    QComboBox *uf = nullptr;

    // The length of the payer's "Outros" code when it is filled in.
    int tamanhoOutros = 15;

    // The chosen type: "J" CNPJ, "F" CPF, "O" other, "" none.
    QString tipo() const;
    // The person as the frame holds it, for a save (the inscription and the
    // CEP as digits).
    PessoaTitulo ler() const;

    // --- filling, no handler run ----------------------------------------------------------
    // The stored person: preencherInscricao, then preencherDados.
    void preencher(const PessoaTitulo &p);
    // The type chosen with its mask (the payer's "Outros" free, of
    // tamanhoOutros characters) and the inscription written: the payer's
    // CNPJ and CPF padded with zeros, anything else as stored (the drawer's
    // trimmed). A value the mask refuses leaves the inscription empty. A
    // type the frame does not know leaves the payer with no type and no
    // inscription, the drawer with its type and mask.
    void preencherInscricao(const QString &tipo, const QString &inscricao);
    // Name, address, CEP (refused by its mask: empty), city and UF (none
    // when the list has not that text).
    void preencherDados(const PessoaTitulo &p);
    // Inscription, name, address, CEP, city and UF emptied.
    void esvaziar();

    // --- the look-up -------------------------------------------------------------------------
    // The inscription left complete: a person of that inscription and type
    // in the payer register is copied into the frame (after asking, when an
    // address is typed already) and answered; someone new opens the name,
    // address and CEP for typing. Nothing is answered when nothing was
    // copied. Database failures raise fx::Erro.
    std::optional<SacadoCadastrado> pesquisarNoCadastro();

private:
    void montarCompleta();
    void montarSoNome();

    Papel m_papel;
};

} // namespace fx::titles
