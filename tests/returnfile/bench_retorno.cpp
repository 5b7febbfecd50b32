// Benchmark (label "bench", outside the test command): a return file read and
// applied, at 100 000 and at 1 000 000 title records. Nine in ten name a live
// title, one in ten a cleaned-up one; one in fifty is a title without
// registration. Every title was sent by one remittance, and one in five has
// an alteration sent in it that the file answers (14); the apply keeps
// every answer with the file's digest and its line, and pairs those that
// answer an item (the entries' 02 and 03, and the 14) with it.
//
// Targets, against a floor measured in the same run: within 3 times of bare
// SQLite reading the same lines and running the same look-ups and updates in
// one transaction; the time per record at 1 000 000 at most 1.5 times the
// time per record at 100 000; the memory the reading keeps is the list's
// (at most 0.6 KB per record, the same at both sizes) and its peak above
// that stays small whatever the file's size (the file streams).

#include "tests/returnfile/retorno_apoio.h"

#include "core/procedimentos/ocorrencias.h"
#include "core/procedimentos/respostasbanco.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace fx::teste::retorno400 {
namespace {

qint64 mediana(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A figure of /proc/self/status in KB ("VmRSS", "VmHWM").
qint64 memoriaKb(const char *campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &linha : f.readAll().split('\n'))
        if (linha.startsWith(campo))
            return linha.mid(qsizetype(std::strlen(campo)) + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The peak figure (VmHWM) starts again from the present one.
void reiniciarPico()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

void escreverNumero(char *destino, qint64 valor, int largura)
{
    for (int i = largura - 1; i >= 0; --i, valor /= 10)
        destino[i] = char('0' + valor % 10);
}

// Titles 1 .. 9/10 of n live, the rest cleaned up, all of the beneficiary,
// stored with eight digits as the program writes them; all sent by
// remittance 1, which carried them and an alteration of every fifth title
// (the one whose record answers it with a 14), held as sent.
void montarTitulos(const QString &codigo, int n)
{
    const int vivos = n / 10 * 9;
    Transacao t(gCnnBanco);
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBREMESSA (Cod_remessa, Cod_cedente, data_remessa, num_remessa)"
                                      " VALUES (1, ?, '14/03/2024', 1)"),
                       {codigo});
    const QString numeros = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(n);
    gCnnBanco.executar(numeros
                           + QStringLiteral("INSERT INTO TBALTERACAO_TITULO (cod_alteracao, cod_cedente, nosso_numero,"
                                            " nc_nosso_numero, situacao_titulo, data_situacao, ult_atualizacao, data_remessa,"
                                            " num_remessa) SELECT i, ?, printf('%08d', i), '00', 'A', '13/03/2024',"
                                            " '01/03/2024 09:00:00', '14/03/2024', 1 FROM n WHERE i % 5 = 4"),
                       {codigo});
    gCnnBanco.executar(numeros
                           + QStringLiteral("INSERT INTO TBREMESSA_ITEM (Cod_remessa, Tipo, Cod_item, Cod_cedente, Nosso_Numero,"
                                            " data_remessa, num_remessa) SELECT 1, 'G', i, ?, i, '14/03/2024', 1 FROM n"
                                            " UNION ALL SELECT 1, 'A', i, ?, i, '14/03/2024', 1 FROM n WHERE i % 5 = 4"),
                       {codigo, codigo});
    for (const auto &[tabela, de, ate] : {std::tuple{"TBTITULO", 1, vivos}, std::tuple{"TBTITULO_EXCLUIDO", vivos + 1, n}})
        gCnnBanco.executar(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT %2 UNION ALL SELECT i + 1 FROM n WHERE i < %3)"
                                          " INSERT INTO %1 (Cod_Titulo, Cod_cedente, Nosso_Numero, NC_Nosso_Numero, Cod_Carteira,"
                                          " Num_Documento, Valor_Titulo, Nome_Sacado, numero_registro, data_registro,"
                                          " Ult_atualizacao)"
                                          " SELECT i, ?, printf('%08d', i), '00', 1, 1, 10.0, 'PAGADOR', 1, '14/03/2024',"
                                          " '01/03/2024 09:00:00' FROM n")
                               .arg(QLatin1String(tabela))
                               .arg(de)
                               .arg(ate),
                           {codigo});
    t.confirmar();
}

// The file: a header, n title records (nosso número i, five occurrences, one
// of them an answer to an instruction, motives on the rejections, a value
// that changes, species 8059 on one in fifty) and a trailer, written from
// one record patched in place.
QString gravarArquivoGrande(const Ambiente &amb, const QString &codigo, int n)
{
    const QString caminho = amb.pastaDados() + QStringLiteral("/bench%1.ret").arg(n);
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(cabecalho(codigo).toLatin1() + "\r\n");
    QByteArray modelo = detalhe(Detalhe{}, 1).toLatin1() + "\r\n";
    const std::array<const char *, 5> ocorrencias{"02", "03", "06", "09", "14"};
    const std::array<const char *, 3> motivos{"          ", "0102      ", "03        "};
    QByteArray bloco;
    bloco.reserve(4 << 20);
    for (int i = 1; i <= n; ++i) {
        char *r = modelo.data();
        escreverNumero(r + 62, i, 8);
        escreverNumero(r + 70, i % 100, 2);
        const char *ocorrencia = ocorrencias[size_t(i % 5)];
        std::memcpy(r + 108, ocorrencia, 2);
        std::memcpy(r + 382, ocorrencia[1] == '3' ? motivos[size_t(i % 3)] : motivos[0], 10);
        std::memcpy(r + 29, i % 50 == 0 ? "805900" : "000000", 6);
        escreverNumero(r + 152, i % 100000 + 1, 13);
        escreverNumero(r + 394, i + 1, 6);
        bloco.append(modelo);
        if (bloco.size() >= (4 << 20) - 402) {
            f.write(bloco);
            bloco.resize(0);
        }
    }
    f.write(bloco);
    f.write(trailer(n + 2).toLatin1() + "\r\n");
    return caminho;
}

// The floor, with bare SQLite on the same connection, in one transaction:
// the file's lines read for its identity (its header's read columns and its
// title records), then read again (a line ends at
// CR, an LF after it skipped), the beneficiary looked up, its cleaned-up
// titles read once, the last remittance made or taken back read, and for
// every title record the same look-up (the eight-digit form first, the
// others until one is found) and the same updates, by form on the live
// titles and by key on the cleaned-up ones, each only where the row holds
// no answer of the bank that comes later in the title's life (a later
// date, or the same date and a later place in the day), once the record is
// looked up among the answers kept; every answer kept with the file's
// identity and its place among the title records, and, for
// a code that answers an item, the items the remittances carried of its
// title read by their index (whether each is held as sent, taken back, or
// paired), and a new answer paired with the first free one of its kind.
// The count of the rows changed.
qint64 pisoSqlite(const QString &caminho, qint64 &alterados)
{
    sqlite3 *db = gCnnBanco.handle();
    QElapsedTimer relogio;
    relogio.start();
    FILE *arquivo = std::fopen(QFile::encodeName(caminho).constData(), "rb");
    if (!arquivo)
        return -1;
    std::vector<char> buffer(1 << 16);
    size_t pos = 0, fim = 0;
    bool pularLF = false;
    std::string linha;
    const auto proximaLinha = [&]() -> bool {
        linha.clear();
        bool algo = false;
        for (;;) {
            if (pos == fim) {
                fim = std::fread(buffer.data(), 1, buffer.size(), arquivo);
                pos = 0;
                if (fim == 0)
                    return algo;
            }
            if (pularLF) {
                pularLF = false;
                if (buffer[pos] == '\n') {
                    ++pos;
                    continue;
                }
            }
            algo = true;
            const char *d = buffer.data() + pos;
            const void *cr = std::memchr(d, '\r', fim - pos);
            const size_t k = cr ? size_t(static_cast<const char *>(cr) - d) : fim - pos;
            linha.append(d, k);
            pos += k;
            if (cr) {
                ++pos;
                pularLF = true;
                return true;
            }
        }
    };

    // The file's identity: its header's read columns and its title records.
    std::string resumo;
    {
        QCryptographicHash soma(QCryptographicHash::Sha256);
        qint64 registros = 0;
        if (proximaLinha() && linha.size() >= 39) {
            soma.addData(QByteArrayView(linha.data(), 19));
            soma.addData(QByteArrayView(linha.data() + 26, 13));
        }
        while (proximaLinha())
            if (linha.size() >= 400 && linha[0] == '1') {
                soma.addData(QByteArrayView(linha.data(), 400));
                ++registros;
            }
        resumo = "registros:" + std::to_string(registros) + ":" + soma.result().toHex().toStdString();
        std::rewind(arquivo);
        pos = fim = 0;
        pularLF = false;
    }

    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt *cedente = nullptr, *excluidos = nullptr, *existe = nullptr, *ocorrencia = nullptr,
                 *ocorrenciaExcluido = nullptr, *carteira = nullptr, *carteiraExcluido = nullptr, *remessa = nullptr,
                 *resposta = nullptr, *lerResposta = nullptr, *lerAnterior = nullptr, *respostasDoTitulo = nullptr,
                 *itens = nullptr, *parear = nullptr;
    sqlite3_prepare_v2(db, "SELECT cod_cedente, nome_cedente FROM TBCEDENTE WHERE Cod_cedente = ?", -1, &cedente, nullptr);
    sqlite3_prepare_v2(db, "SELECT Cod_Titulo, Nosso_Numero FROM TBTITULO_EXCLUIDO WHERE Cod_cedente = ?", -1, &excluidos,
                       nullptr);
    sqlite3_prepare_v2(db, "SELECT 1 FROM TBTITULO WHERE Cod_cedente = ? AND Nosso_Numero = ?", -1, &existe, nullptr);
    const std::string dia = "dia_da_data(data_ocorrencia)";
    const std::string naoPosterior = " AND (" + dia + " < ? OR (" + dia
                                     + " = ? AND CASE cod_ocorrencia WHEN 0 THEN 0 WHEN 3 THEN 1 WHEN 2 THEN 2 ELSE 3 END <= ?))";
    const auto preparar = [db](const std::string &sql, sqlite3_stmt **comando) {
        sqlite3_prepare_v2(db, sql.c_str(), -1, comando, nullptr);
    };
    preparar("UPDATE TBTITULO SET cod_ocorrencia = ?, cod_ocorrencia_rejeitada = ?, data_ocorrencia = ?,"
             " Ult_atualizacao = '15/03/2024 10:00:00' WHERE Cod_cedente = ? AND Nosso_Numero = ?"
                 + naoPosterior,
             &ocorrencia);
    preparar("UPDATE TBTITULO_EXCLUIDO SET cod_ocorrencia = ?, cod_ocorrencia_rejeitada = ?, data_ocorrencia = ?,"
             " Ult_atualizacao = '15/03/2024 10:00:00' WHERE Cod_Titulo = ?"
                 + naoPosterior,
             &ocorrenciaExcluido);
    preparar("UPDATE TBTITULO SET Cod_Carteira = ?, Nome_sacado = 'Sem Registro',"
             " Ult_atualizacao = '15/03/2024 10:00:00' WHERE Cod_cedente = ? AND Nosso_Numero = ?"
             " AND (Cod_Carteira IS NOT ? OR Nome_sacado IS NOT 'Sem Registro')",
             &carteira);
    preparar("UPDATE TBTITULO_EXCLUIDO SET Cod_Carteira = ?, Nome_sacado = 'Sem Registro',"
             " Ult_atualizacao = '15/03/2024 10:00:00' WHERE Cod_Titulo = ?"
             " AND (Cod_Carteira IS NOT ? OR Nome_sacado IS NOT 'Sem Registro')",
             &carteiraExcluido);
    preparar("SELECT max(coalesce((SELECT max(Cod_remessa) FROM TBREMESSA), 0),"
             " coalesce((SELECT max(Cod_remessa) FROM TBREMESSA_RETOMADA), 0))",
             &remessa);
    preparar("INSERT INTO TBTITULO_RESPOSTA (Cod_cedente, Nosso_Numero, cod_ocorrencia, data_ocorrencia,"
             " Ultima_remessa, Incerta, Arquivo, Linha, Registro, Repeticao) VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, 1)",
             &resposta);
    // A record by its identity; where it was not kept, an earlier version's
    // answer of its title, code and date.
    preparar("SELECT Cod_resposta, cod_ocorrencia, data_ocorrencia, Ultima_remessa, Incerta, Remessa_par, Tipo_par, Item_par"
             " FROM TBTITULO_RESPOSTA WHERE Cod_cedente = ? AND Registro = ? AND Repeticao = 1 AND Registro <> ''",
             &lerResposta);
    preparar("SELECT Cod_resposta, cod_ocorrencia, data_ocorrencia, Ultima_remessa, Incerta, Remessa_par, Tipo_par, Item_par"
             " FROM TBTITULO_RESPOSTA WHERE Cod_cedente = ? AND Nosso_Numero = ? AND cod_ocorrencia = ?"
             " AND data_ocorrencia = ? AND Registro = '' AND (Arquivo <> '' OR Incerta <> 0) ORDER BY Cod_resposta LIMIT 1",
             &lerAnterior);
    preparar("SELECT Cod_resposta, cod_ocorrencia, data_ocorrencia, Ultima_remessa, Incerta, Remessa_par, Tipo_par, Item_par"
             " FROM TBTITULO_RESPOSTA WHERE Cod_cedente = ? AND Nosso_Numero = ? ORDER BY Cod_resposta",
             &respostasDoTitulo);
    const auto marcas = [](const char *tabela, const char *chave, const char *data, const char *numero) {
        return std::string("EXISTS (SELECT 1 FROM ") + tabela + " M WHERE M." + chave + " = I.Cod_item AND M." + numero
               + " = I.num_remessa AND M." + data + " = I.data_remessa)";
    };
    preparar("SELECT I.Cod_remessa, I.Tipo, I.Cod_item, I.data_remessa,"
             " EXISTS (SELECT 1 FROM TBREMESSA_RETOMADA R WHERE R.Cod_remessa = I.Cod_remessa),"
             " CASE WHEN I.Tipo = 'G' THEN "
                 + marcas("TBTITULO", "Cod_Titulo", "data_registro", "numero_registro") + " OR "
                 + marcas("TBTITULO_EXCLUIDO", "Cod_Titulo", "data_registro", "numero_registro") + " ELSE "
                 + marcas("TBALTERACAO_TITULO", "cod_alteracao", "data_remessa", "num_remessa") + " OR "
                 + marcas("TBALTERACAO_TITULO_EXCLUIDO", "cod_alteracao", "data_remessa", "num_remessa")
                 + " END,"
                   " I.Incerto, I.Registros"
                   " FROM TBREMESSA_ITEM I WHERE I.Cod_cedente = ? AND I.Nosso_Numero = ? ORDER BY I.Cod_remessa, I.Tipo,"
                   " I.Cod_item",
             &itens);
    preparar("UPDATE TBTITULO_RESPOSTA SET Remessa_par = ?, Tipo_par = ?, Item_par = ? WHERE Cod_resposta = ?", &parear);

    alterados = 0;
    char codigo[14] = {};
    if (proximaLinha() && linha.size() >= 39)
        std::memcpy(codigo, linha.data() + 26, 13);
    sqlite3_bind_text(cedente, 1, codigo, 13, SQLITE_STATIC);
    while (sqlite3_step(cedente) == SQLITE_ROW) {
        sqlite3_column_text(cedente, 0);
        sqlite3_column_text(cedente, 1);
    }
    sqlite3_reset(cedente);
    std::unordered_multimap<std::string, sqlite3_int64> codigosExcluidos;
    sqlite3_bind_text(excluidos, 1, codigo, 13, SQLITE_STATIC);
    while (sqlite3_step(excluidos) == SQLITE_ROW)
        codigosExcluidos.emplace(reinterpret_cast<const char *>(sqlite3_column_text(excluidos, 1)),
                                 sqlite3_column_int64(excluidos, 0));
    sqlite3_reset(excluidos);
    sqlite3_step(remessa);
    const sqlite3_int64 ultimaRemessa = sqlite3_column_int64(remessa, 0);
    sqlite3_reset(remessa);

    std::array<std::string, 8> formas;
    std::vector<sqlite3_int64> achados;
    qint64 naoEnviados = 0;
    qint64 numeroRegistro = 0;
    while (proximaLinha()) {
        if (linha.size() < 400 || linha[0] != '1')
            continue;
        ++numeroRegistro;
        qint64 numero = 0;
        for (int i = 62; i < 70; ++i)
            numero = numero * 10 + (linha[size_t(i)] - '0');
        const std::string digitos = std::to_string(numero);
        int n = 0;
        for (size_t largura = std::max<size_t>(8, digitos.size()); largura >= digitos.size(); --largura)
            formas[size_t(n++)] = std::string(largura - digitos.size(), '0') + digitos;
        for (int i = 0; i < n; ++i) {
            sqlite3_bind_text(existe, 1, codigo, 13, SQLITE_STATIC);
            sqlite3_bind_text(existe, 2, formas[size_t(i)].data(), int(formas[size_t(i)].size()), SQLITE_STATIC);
            const bool achou = sqlite3_step(existe) == SQLITE_ROW;
            sqlite3_reset(existe);
            if (achou)
                break;
        }
        const int codigoOcorrencia = (linha[108] - '0') * 10 + (linha[109] - '0');
        const int posicao = codigoOcorrencia == 3 ? 1 : codigoOcorrencia == 2 ? 2 : 3;
        const bool semMotivos = linha.compare(382, 10, "          ") == 0;
        const char *rejeitada = semMotivos ? "0" : linha.data() + 382;
        const int tamanhoRejeitada = semMotivos ? 1 : 10;
        // The occurrence's date as stored (dd/mm/20yy) and as compared (20yymmdd).
        const char data[10] = {linha[110], linha[111], '/', linha[112], linha[113], '/', '2', '0', linha[114], linha[115]};
        const char chave[8] = {'2', '0', linha[114], linha[115], linha[112], linha[113], linha[110], linha[111]};
        achados.clear();
        for (int i = 0; i < n; ++i)
            for (auto [it, ate] = codigosExcluidos.equal_range(formas[size_t(i)]); it != ate; ++it)
                achados.push_back(it->second);
        // A record kept already writes nothing: the record's identity is
        // the digest of its columns 1-394.
        const QByteArray doRegistro =
            QCryptographicHash::hash(QByteArrayView(linha.data(), 394), QCryptographicHash::Sha256).toHex();
        sqlite3_bind_text(lerResposta, 1, codigo, 13, SQLITE_STATIC);
        sqlite3_bind_text(lerResposta, 2, doRegistro.constData(), int(doRegistro.size()), SQLITE_STATIC);
        bool guardada = sqlite3_step(lerResposta) == SQLITE_ROW;
        sqlite3_reset(lerResposta);
        if (!guardada) {
            sqlite3_bind_text(lerAnterior, 1, codigo, 13, SQLITE_STATIC);
            sqlite3_bind_int64(lerAnterior, 2, numero);
            sqlite3_bind_int(lerAnterior, 3, codigoOcorrencia);
            sqlite3_bind_text(lerAnterior, 4, data, 10, SQLITE_STATIC);
            guardada = sqlite3_step(lerAnterior) == SQLITE_ROW;
            sqlite3_reset(lerAnterior);
        }
        if (guardada)
            continue;
        qint64 escritos = 0;
        for (int i = 0; i < n; ++i) {
            sqlite3_bind_int(ocorrencia, 1, codigoOcorrencia);
            sqlite3_bind_text(ocorrencia, 2, rejeitada, tamanhoRejeitada, SQLITE_STATIC);
            sqlite3_bind_text(ocorrencia, 3, data, 10, SQLITE_STATIC);
            sqlite3_bind_text(ocorrencia, 4, codigo, 13, SQLITE_STATIC);
            sqlite3_bind_text(ocorrencia, 5, formas[size_t(i)].data(), int(formas[size_t(i)].size()), SQLITE_STATIC);
            sqlite3_bind_text(ocorrencia, 6, chave, 8, SQLITE_STATIC);
            sqlite3_bind_text(ocorrencia, 7, chave, 8, SQLITE_STATIC);
            sqlite3_bind_int(ocorrencia, 8, posicao);
            sqlite3_step(ocorrencia);
            escritos += sqlite3_changes(db);
            sqlite3_reset(ocorrencia);
        }
        for (const sqlite3_int64 c : achados) {
            sqlite3_bind_int(ocorrenciaExcluido, 1, codigoOcorrencia);
            sqlite3_bind_text(ocorrenciaExcluido, 2, rejeitada, tamanhoRejeitada, SQLITE_STATIC);
            sqlite3_bind_text(ocorrenciaExcluido, 3, data, 10, SQLITE_STATIC);
            sqlite3_bind_int64(ocorrenciaExcluido, 4, c);
            sqlite3_bind_text(ocorrenciaExcluido, 5, chave, 8, SQLITE_STATIC);
            sqlite3_bind_text(ocorrenciaExcluido, 6, chave, 8, SQLITE_STATIC);
            sqlite3_bind_int(ocorrenciaExcluido, 7, posicao);
            sqlite3_step(ocorrenciaExcluido);
            escritos += sqlite3_changes(db);
            sqlite3_reset(ocorrenciaExcluido);
        }
        alterados += escritos;
        // A title collected without registration goes to its carteira
        // whatever answer it keeps.
        if (linha.compare(29, 4, "8059") == 0 || linha.compare(29, 4, "8058") == 0) {
            qint64 movidos = 0;
            const int numeroCarteira = linha[32] == '9' ? 12 : 13;
            for (int i = 0; i < n; ++i) {
                sqlite3_bind_int(carteira, 1, numeroCarteira);
                sqlite3_bind_text(carteira, 2, codigo, 13, SQLITE_STATIC);
                sqlite3_bind_text(carteira, 3, formas[size_t(i)].data(), int(formas[size_t(i)].size()), SQLITE_STATIC);
                sqlite3_bind_int(carteira, 4, numeroCarteira);
                sqlite3_step(carteira);
                movidos += sqlite3_changes(db);
                sqlite3_reset(carteira);
            }
            for (const sqlite3_int64 c : achados) {
                sqlite3_bind_int(carteiraExcluido, 1, numeroCarteira);
                sqlite3_bind_int64(carteiraExcluido, 2, c);
                sqlite3_bind_int(carteiraExcluido, 3, numeroCarteira);
                sqlite3_step(carteiraExcluido);
                movidos += sqlite3_changes(db);
                sqlite3_reset(carteiraExcluido);
            }
            if (escritos == 0)
                alterados += movidos;
        }
        if (escritos > 0) {
            sqlite3_bind_text(resposta, 1, codigo, 13, SQLITE_STATIC);
            sqlite3_bind_int64(resposta, 2, numero);
            sqlite3_bind_int(resposta, 3, codigoOcorrencia);
            sqlite3_bind_text(resposta, 4, data, 10, SQLITE_STATIC);
            sqlite3_bind_int64(resposta, 5, ultimaRemessa);
            sqlite3_bind_text(resposta, 6, resumo.data(), int(resumo.size()), SQLITE_STATIC);
            sqlite3_bind_int64(resposta, 7, numeroRegistro);
            sqlite3_bind_text(resposta, 8, doRegistro.constData(), int(doRegistro.size()), SQLITE_STATIC);
            sqlite3_step(resposta);
            const bool nova = sqlite3_changes(db) > 0;
            const sqlite3_int64 codResposta = sqlite3_last_insert_rowid(db);
            sqlite3_reset(resposta);
            if (fx::respostas::tiposRespondidos(codigoOcorrencia).algum()) {
                const char *tipo = codigoOcorrencia == 2 || codigoOcorrencia == 3 ? "G" : "A";
                sqlite3_bind_text(itens, 1, codigo, 13, SQLITE_STATIC);
                sqlite3_bind_int64(itens, 2, numero);
                sqlite3_int64 parRemessa = 0, parItem = 0;
                bool enviado = false;
                while (sqlite3_step(itens) == SQLITE_ROW) {
                    sqlite3_column_text(itens, 3);
                    sqlite3_column_int(itens, 6);
                    sqlite3_column_int(itens, 7);
                    if (parItem == 0 && std::strcmp(reinterpret_cast<const char *>(sqlite3_column_text(itens, 1)), tipo) == 0) {
                        parRemessa = sqlite3_column_int64(itens, 0);
                        parItem = sqlite3_column_int64(itens, 2);
                        enviado = sqlite3_column_int(itens, 5) != 0 && sqlite3_column_int(itens, 4) == 0;
                    }
                }
                sqlite3_reset(itens);
                // The title's answers, judged with what it carried.
                sqlite3_bind_text(respostasDoTitulo, 1, codigo, 13, SQLITE_STATIC);
                sqlite3_bind_int64(respostasDoTitulo, 2, numero);
                while (sqlite3_step(respostasDoTitulo) == SQLITE_ROW) {
                    sqlite3_column_text(respostasDoTitulo, 2);
                    sqlite3_column_text(respostasDoTitulo, 6);
                }
                sqlite3_reset(respostasDoTitulo);
                if (nova && parItem != 0) {
                    sqlite3_bind_int64(parear, 1, parRemessa);
                    sqlite3_bind_text(parear, 2, tipo, 1, SQLITE_STATIC);
                    sqlite3_bind_int64(parear, 3, parItem);
                    sqlite3_bind_int64(parear, 4, codResposta);
                    sqlite3_step(parear);
                    sqlite3_reset(parear);
                }
                naoEnviados += nova && parItem != 0 && !enviado;
            }
        }
    }
    for (sqlite3_stmt *s : {cedente, excluidos, existe, ocorrencia, ocorrenciaExcluido, carteira, carteiraExcluido, remessa,
                            resposta, lerResposta, lerAnterior, respostasDoTitulo, itens, parear})
        sqlite3_finalize(s);
    // Every title of the bench was sent, and so was every request.
    EXPECT_EQ(naoEnviados, 0);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    std::fclose(arquivo);
    return relogio.elapsed();
}

struct Medida {
    qint64 ms = 0;     // median of the reads and applies
    qint64 msPiso = 0; // median of the floors
    double razao = 0;
    double kbGuardadosPorRegistro = 0; // what the reading keeps (the list), per record
    qint64 mbPicoAcima = 0;            // the reading's peak above what it keeps
};

Medida medir(int n)
{
    Ambiente amb;
    EXPECT_TRUE(instalarBibliotecasReais(amb, {QStringLiteral("nnumcalc")}));
    const QString codigo = comDigitos(Base);
    inserirCedente(codigo, QStringLiteral("EMPRESA DE BENCH LTDA"));
    montarTitulos(codigo, n);
    const QString caminho = gravarArquivoGrande(amb, codigo, n);

    // Three rounds of the floor and the reading with its apply, one after
    // the other, so that a change in the machine's load falls on both.
    std::vector<qint64> tempos, pisos;
    Medida m;
    for (int rodada = 0; rodada < 3; ++rodada) {
        // Each round a first apply: a record kept already writes nothing.
        gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO_RESPOSTA"));
        qint64 alteradosPiso = 0;
        pisos.push_back(pisoSqlite(caminho, alteradosPiso));
        gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO_RESPOSTA"));
        EXPECT_EQ(alteradosPiso, n);

        const qint64 kbAntes = memoriaKb("VmRSS:");
        reiniciarPico();
        QElapsedTimer relogio;
        relogio.start();
        qint64 alterados = 0;
        {
            const auto r = fx::retorno::lerArquivoRetorno(gCnnBanco, caminho, n + 1);
            if (rodada == 0) {
                const qint64 kbDepois = memoriaKb("VmRSS:");
                m.kbGuardadosPorRegistro = double(kbDepois - kbAntes) / n;
                m.mbPicoAcima = (memoriaKb("VmHWM:") - kbDepois) / 1024;
            }
            EXPECT_EQ(r.fim, fx::retorno::FimLeitura::Concluida);
            EXPECT_EQ(r.itens.size(), n);
            EXPECT_EQ(r.registros.size(), n + 1);
            alterados = fx::retorno::apropriarItens(gCnnBanco, r.codigoCedente, r.itens, r.resumo);
        }
        tempos.push_back(relogio.elapsed());
        EXPECT_EQ(alterados, n);
    }
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT COUNT(*) FROM TBTITULO WHERE Cod_Carteira = 12")).toLongLong(),
              n / 10 * 9 / 50);
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT COUNT(*) FROM TBTITULO_EXCLUIDO WHERE Cod_Carteira = 12")).toLongLong(),
              n / 10 / 50);
    // One answer a record; every answer to an entry or an alteration paired.
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT COUNT(*) FROM TBTITULO_RESPOSTA")).toLongLong(), n);
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT COUNT(*) FROM TBTITULO_RESPOSTA WHERE Tipo_par <> ''")).toLongLong(),
              n / 5 * 3);
    m.ms = mediana(tempos);
    m.msPiso = mediana(pisos);
    m.razao = double(m.ms) / double(std::max<qint64>(m.msPiso, 1));
    std::printf("Retorno de %d registros lido e apropriado: %lld ms (mediana de 3: %lld, %lld, %lld)\n"
                "  piso (SQLite puro, uma transação): %lld ms (%lld, %lld, %lld), razão %.2f (alvo <= 3)\n"
                "  memória: %.2f KB guardados por registro (alvo <= 0,6), pico %lld MB acima do guardado\n",
                n, static_cast<long long>(m.ms), static_cast<long long>(tempos[0]), static_cast<long long>(tempos[1]),
                static_cast<long long>(tempos[2]), static_cast<long long>(m.msPiso), static_cast<long long>(pisos[0]),
                static_cast<long long>(pisos[1]), static_cast<long long>(pisos[2]), m.razao, m.kbGuardadosPorRegistro,
                static_cast<long long>(m.mbPicoAcima));
    std::fflush(stdout);
    QFile::remove(caminho);
    return m;
}

TEST(BenchRetorno, CemMilEUmMilhaoDeRegistrosLidosEApropriados)
{
    const Medida cemMil = medir(100000);
    const Medida milhao = medir(1000000);
    const double crescimento = (double(milhao.ms) / 1000000) / (double(cemMil.ms) / 100000);
    std::printf("Tempo por registro de 100 000 a 1 000 000: %.2f vezes (alvo <= 1,5)\n", crescimento);
    for (const Medida *m : {&cemMil, &milhao}) {
        EXPECT_LE(m->razao, 3.0);
        EXPECT_LE(m->kbGuardadosPorRegistro, 0.6);
        EXPECT_LT(m->mbPicoAcima, 64);
    }
    EXPECT_LE(crescimento, 1.5);
}

} // namespace
} // namespace fx::teste::retorno400
