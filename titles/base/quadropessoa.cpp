// The payer's and the drawer's frames of the title screens.

#include "titles/base/quadropessoa.h"

#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/widgets/campos.h"
#include "core/widgets/nomeado.h"
#include "core/widgets/regrascampos.h"
#include "maskfield/maskfield.h"
#include "platform/plataforma.h"
#include "shell/twips.h"
#include "titles/base/controlestitulo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace fx::titles {
namespace {

// The names of the controls by role.
struct NomesQuadro {
    const char *quadro;
    const char *legenda;
    const char *cnpj;
    const char *cpf;
    const char *inscricao;
    const char *selecionar;
    const char *lblNome;
    const char *nome;
    // The name field's maximum length, used only by the full form; the name-only form makes a
    // plain QLineEdit with no limit.
    int tamanhoNome;
    const char *lblEndereco;
    const char *endereco;
    const char *lblCep;
    const char *cep;
    const char *lblCidade;
    const char *cidade;
    const char *lblUF;
    const char *uf;
};

// The initializer is positional, so its values must follow the member order of NomesQuadro; the
// payer's name allows 35 characters.
constexpr NomesQuadro NomesPagador{
    "fraSacado",     "Pagador",         "OptCNPJSAC", "OptCPFSAC",         "mskInscricao_sac",  "CmdPesquisa_Sacado",
    "lblNomeSacado", "txtnomesacado",   35,           "lblEnderecoSacado", "txtEnderecoSacado", "lblCepSacado",
    "MskCEPSacado",  "lblCidadeSacado", "txtCidade",  "lblUFSacado",       "cmbEstadoSacado"};
// The drawer's set, in the same member order; its name allows 17 characters and its name label is
// called "Label1".
constexpr NomesQuadro NomesSacador{"frasacador",
                                   "Sacador",
                                   "optCnpjSacador",
                                   "optCPFSacador",
                                   "mskInscricao_sacador",
                                   "CmdPesquisa_Sacador",
                                   "Label1",
                                   "txtsacador",
                                   17,
                                   "lblEnderecoSacador",
                                   "txtEnderecoSacador",
                                   "lblCepSacador",
                                   "MskCEPSacador",
                                   "lblCidadeSacador",
                                   "txtCidadeSacador",
                                   "lblUFSacador",
                                   "cmbEstadoSacador"};

const NomesQuadro &nomesDo(QuadroPessoa::Papel papel)
{
    // Any role other than Pagador gets the drawer's names.
    return papel == QuadroPessoa::Papel::Pagador ? NomesPagador : NomesSacador;
}

// The typed characters of a masked field, quietly; a value its mask refuses
// leaves it empty.
void escreverDigitos(fx::MaskField *campo, const QString &texto)
{
    // The blocker holds the field's signals until return, so neither the first write nor the
    // fallback reaches a handler.
    const QSignalBlocker bloqueio(campo);
    try {
        campo->setClipText(texto);
    } catch (const Erro &) {
        // When setClipText throws Erro, the field is written again with an empty text.
        campo->setClipText(QString());
    }
}

// A null option is skipped; in the drawer's frame and in the name-only form, outros is null.
void marcarOpcaoQuieta(QRadioButton *opcao, bool marcada)
{
    if (!opcao)
        return;
    const QSignalBlocker bloqueio(opcao);
    if (marcada)
        opcao->setChecked(true);
    else
        desmarcar(opcao);
}

} // namespace

QuadroPessoa::QuadroPessoa(Papel papel, QWidget *pai, Forma forma)
    : QGroupBox(pai)
    , m_papel(papel)
{
    // Both forms open with the frame's names and the two types, CNPJ chosen.
    const NomesQuadro &n = nomesDo(papel);
    setObjectName(QString::fromLatin1(n.quadro));
    setTitle(QString::fromLatin1(n.legenda));
    cnpj = nomeado(new QRadioButton(QStringLiteral("CNPJ"), this), n.cnpj);
    cpf = nomeado(new QRadioButton(QStringLiteral("CPF"), this), n.cpf);
    // CNPJ is ticked before either form is built, so tipo() returns "J" until something else is
    // chosen.
    cnpj->setChecked(true);
    // Only SoNome builds the short form; every other Forma builds the full frame.
    if (forma == Forma::SoNome)
        montarSoNome();
    else
        montarCompleta();
}

QuadroPessoa::~QuadroPessoa() = default;

void QuadroPessoa::montarCompleta()
{
    const NomesQuadro &n = nomesDo(m_papel);
    // Only the payer gets the hidden "Outros" option and an unmasked inscription of up to 14
    // characters; the drawer's inscription opens with the CNPJ mask.
    if (m_papel == Papel::Pagador) {
        outros = nomeado(new QRadioButton(QStringLiteral("Outros"), this), "OptOutros");
        outros->setVisible(false);
        inscricao = novoCampoMascara(this, n.inscricao, QString());
        inscricao->setMaxLength(14);
    } else {
        inscricao = novoCampoMascara(this, n.inscricao, MascarasPadrao::Cnpj);
    }
    selecionar = novoBotaoFigura(this, n.selecionar, QStringLiteral("Seleciona Sacado já cadastrado no sistema"));
    definirCausaValidacao(selecionar, false);
    if (m_papel == Papel::Pagador) {
        // Only the payer gets this button, and it starts hidden, like outros.
        pesquisar = novoBotaoFigura(this, "CmdPesquisa", QStringLiteral("Incluir Novo Sacado"));
        pesquisar->setVisible(false);
    }
    lblNome = novoRotulo(QStringLiteral("Nome:"), this, n.lblNome);
    nome = novaCaixaTexto(this, n.nome, n.tamanhoNome);
    lblEndereco = novoRotulo(QStringLiteral("Endereço:"), this, n.lblEndereco);
    endereco = novaCaixaTexto(this, n.endereco, 40);
    lblCep = novoRotulo(QStringLiteral("CEP:"), this, n.lblCep);
    cep = novoCampoMascara(this, n.cep, MascarasPadrao::Cep);
    lblCidade = novoRotulo(QStringLiteral("Cidade:"), this, n.lblCidade);
    cidade = novaCaixaTexto(this, n.cidade, 15);
    lblUF = novoRotulo(QStringLiteral("UF:"), this, n.lblUF);
    uf = novaListaUF(this, n.uf);
    // These four start disabled and the UF list does not; pesquisarNoCadastro turns them on for a
    // new payer or after a register match.
    for (QWidget *w : {static_cast<QWidget *>(nome), static_cast<QWidget *>(endereco), static_cast<QWidget *>(cep),
                       static_cast<QWidget *>(cidade)})
        w->setEnabled(false);
    // Widths are given in twips and converted, e.g. 1900 twips for the inscription.
    inscricao->setFixedWidth(twips::paraPixels(1900));
    cep->setFixedWidth(twips::paraPixels(1000));
    uf->setFixedWidth(twips::paraPixels(800));

    // Row 0 holds the type options, the inscription and the buttons across columns 0 to 3, then
    // the name across 5 to 9; row 1 holds address, CEP, city and UF.
    auto *tipos = new QHBoxLayout;
    tipos->setSpacing(8);
    tipos->addWidget(cnpj);
    tipos->addWidget(cpf);
    // outros and pesquisar are null for the drawer, so only the payer's row holds them.
    if (outros)
        tipos->addWidget(outros);
    tipos->addWidget(inscricao);
    tipos->addWidget(selecionar);
    if (pesquisar)
        tipos->addWidget(pesquisar);
    auto *g = novaGradeGrupo(this);
    g->addLayout(tipos, 0, 0, 1, 4);
    g->addWidget(lblNome, 0, 4);
    g->addWidget(nome, 0, 5, 1, 5);
    g->addWidget(lblEndereco, 1, 0);
    g->addWidget(endereco, 1, 1, 1, 3);
    g->addWidget(lblCep, 1, 4);
    g->addWidget(cep, 1, 5);
    g->addWidget(lblCidade, 1, 6);
    g->addWidget(cidade, 1, 7);
    g->addWidget(lblUF, 1, 8);
    g->addWidget(uf, 1, 9);
    // Spare width goes to the address and city columns in a 3:2 ratio.
    g->setColumnStretch(1, 3);
    g->setColumnStretch(7, 2);
}

// No address, CEP, city, UF or selection button is created here; ler, preencherDados, esvaziar and
// pesquisarNoCadastro test those pointers before use.
void QuadroPessoa::montarSoNome()
{
    const NomesQuadro &n = nomesDo(m_papel);
    inscricao = novoCampoMascara(this, n.inscricao, MascarasPadrao::Cnpj);
    inscricao->setFixedWidth(twips::paraPixels(1900));
    lblNome = novoRotulo(QStringLiteral("Nome:"), this, n.lblNome);
    nome = nomeado(new QLineEdit(this), n.nome);
    // The row is the group box's own layout, so the short form is one line.
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(6, 2, 6, 4);
    l->setSpacing(8);
    l->addWidget(cnpj);
    l->addWidget(cpf);
    l->addWidget(inscricao);
    l->addSpacing(12);
    l->addWidget(lblNome);
    l->addWidget(nome);
    l->addStretch(1);
}

QString QuadroPessoa::tipo() const
{
    // Options are tested in the order CNPJ, CPF, Outros; with none ticked, which the payer's
    // unknown-type fill can leave, the result is empty.
    if (cnpj && cnpj->isChecked())
        return QStringLiteral("J");
    if (cpf && cpf->isChecked())
        return QStringLiteral("F");
    if (outros && outros->isChecked())
        return QStringLiteral("O");
    return QString();
}

PessoaTitulo QuadroPessoa::ler() const
{
    PessoaTitulo p;
    p.tipo = tipo();
    // Inscription and CEP are read through ClipText, the typed characters, not the masked display.
    p.inscricao = inscricao->ClipText();
    p.nome = nome->text();
    if (endereco)
        p.endereco = endereco->text();
    if (cep)
        p.cep = cep->ClipText();
    if (cidade)
        p.cidade = cidade->text();
    // With no UF chosen (index -1), currentText is empty.
    if (uf)
        p.uf = uf->currentText();
    return p;
}

// --- filling -----------------------------------------------------------------------------------

void QuadroPessoa::preencher(const PessoaTitulo &p)
{
    // The type and inscription come first, then the name and address.
    preencherInscricao(p.tipo, p.inscricao);
    preencherDados(p);
}

void QuadroPessoa::preencherInscricao(const QString &tipoGuardado, const QString &codigo)
{
    // The stored type is trimmed and uppercased, so " f" counts as "F".
    const QString t = tipoGuardado.trimmed().toUpper();
    const bool pagador = m_papel == Papel::Pagador;
    // The option that falls when another is chosen is quiet too.
    const QSignalBlocker b1(cnpj);
    const QSignalBlocker b2(cpf);
    const QSignalBlocker b3(outros);
    // The inscription is blocked as well, so the mask changes and writes below stay quiet.
    const QSignalBlocker b4(inscricao);
    if (t == QLatin1String("J")) {
        marcarOpcaoQuieta(cnpj, true);
        inscricao->setMask(MascarasPadrao::Cnpj);
        // Only the payer's code goes through numeroComZeros (14 for CNPJ, 11 for CPF); the
        // drawer's is just trimmed. E.g. payer, type "f", code "123": CPF ticked, CPF mask,
        // numeroComZeros("123", 11) written.
        escreverDigitos(inscricao, pagador ? numeroComZeros(codigo, 14) : codigo.trimmed());
    } else if (t == QLatin1String("F")) {
        marcarOpcaoQuieta(cpf, true);
        inscricao->setMask(MascarasPadrao::Cpf);
        escreverDigitos(inscricao, pagador ? numeroComZeros(codigo, 11) : codigo.trimmed());
    } else if (t == QLatin1String("O") && outros) {
        marcarOpcaoQuieta(outros, true);
        // The Outros case drops the mask, limits the length to tamanhoOutros and writes the code
        // untrimmed.
        inscricao->setMask(QString());
        inscricao->setMaxLength(tamanhoOutros);
        escreverDigitos(inscricao, codigo);
    } else if (pagador) {
        for (QRadioButton *o : {cnpj, cpf, outros})
            marcarOpcaoQuieta(o, false);
        escreverDigitos(inscricao, QString());
    } else {
        // For the drawer, an unknown type keeps the ticked option and the current mask, and only
        // writes the trimmed code.
        escreverDigitos(inscricao, codigo.trimmed());
    }
}

void QuadroPessoa::preencherDados(const PessoaTitulo &p)
{
    nome->setText(p.nome);
    if (endereco)
        endereco->setText(p.endereco);
    if (cep)
        escreverDigitos(cep, p.cep.trimmed());
    if (cidade)
        cidade->setText(p.cidade);
    if (uf) {
        const QSignalBlocker bloqueio(uf);
        // An unknown UF gives index -1, which clears the selection.
        uf->setCurrentIndex(uf->findText(p.uf.trimmed().toUpper()));
    }
}

void QuadroPessoa::esvaziar()
{
    // Unlike escreverDigitos, these writes are neither blocked nor guarded, and the type options
    // are left as they are.
    inscricao->setClipText(QString());
    for (QLineEdit *t : {nome, endereco, cidade})
        if (t)
            t->clear();
    if (cep)
        cep->setClipText(QString());
    if (uf)
        uf->setCurrentIndex(-1);
}

// --- the look-up -------------------------------------------------------------------------------

std::optional<SacadoCadastrado> QuadroPessoa::pesquisarNoCadastro()
{
    // Only the full form has these fields, so the short form never looks anything up.
    if (!endereco || !cep || !cidade || !uf)
        return std::nullopt;
    const QString t = tipo();
    const QString digitos = inscricao->ClipText().trimmed();
    // An inscription that inscricaoCompleta rejects for the ticked type returns before any query.
    if (!inscricaoCompleta(digitos, t))
        return std::nullopt;
    const std::optional<SacadoCadastrado> s = pesquisarSacado(gCnnBanco, digitos, t);
    if (!s) {
        // Someone new: typed here, added to the register by the save.
        nome->setEnabled(true);
        endereco->setEnabled(true);
        cep->setEnabled(true);
        TentaFoco(nome);
        return std::nullopt;
    }
    // With an address already typed, a "no" to the question keeps every field as it is and returns
    // nothing.
    if (!endereco->text().trimmed().isEmpty()
        && !plataforma::pergunta(QStringLiteral("Deseja utilizar os dados do Pagador que constam no cadastro de Pagadores?")))
        return std::nullopt;
    // The name comes from the register and stays locked, while address and CEP are left editable.
    nome->setEnabled(false);
    nome->setText(s->nome);
    endereco->setText(s->endereco);
    // Each of the rest by itself: a value a field refuses leaves it as it was.
    TentaFoco(endereco);
    try {
        cep->setClipText(s->cep);
    } catch (const Erro &) { }
    cidade->setText(s->cidade);
    // An unknown UF keeps the current selection here, unlike preencherDados, which clears it.
    if (const int i = uf->findText(s->uf.trimmed().toUpper()); i >= 0)
        uf->setCurrentIndex(i);
    endereco->setEnabled(true);
    cep->setEnabled(true);
    // Each filled field gets the window's background colour, city and UF included.
    for (QWidget *w : {static_cast<QWidget *>(nome), static_cast<QWidget *>(endereco), static_cast<QWidget *>(cep),
                       static_cast<QWidget *>(cidade), static_cast<QWidget *>(uf)})
        definirCorFundo(w, corFundoJanela());
    // The caller gets the register record only when its data was taken.
    return s;
}

} // namespace fx::titles
