-- Faturix: the tables of the empty database shipped as fxdata_NEW.mdb.
--
-- Rules that hold for every table:
-- * The column order is part of the contract: some statements insert by
--   position and the clean-up copies whole rows with "insert ... select *".
-- * Numbers not written at insert default to 0 and texts to ''.
-- * Short code and letter columns (flags, kinds, places, situations, the
--   user code) compare without regard to case; writers store them upper-cased.
-- * Codes, nosso número, inscriptions and CEPs are TEXT, so leading zeros
--   stay. Money and percentages are REAL, so that 12.0 is not stored as 12.
-- * Dates are 'dd/mm/yyyy' text, stamps 'dd/mm/yyyy hh:nn:ss'.
-- * No foreign keys: the restore copies titles before beneficiaries, and a
--   request may name a title that no longer exists.
-- * Functions the program registers on its connection never appear here
--   (not in indexes, defaults or checks): the file must open anywhere.
--
-- The five _EXCLUIDO copies of the title and request tables are not written
-- here: the database build derives them from these CREATE statements, so
-- they always have exactly the same columns, order and keys.

-- One title (one row per parcel).
CREATE TABLE TBTITULO (
    tipo_vencimento          TEXT    NOT NULL DEFAULT '' COLLATE NOCASE,
    Cod_Titulo               INTEGER PRIMARY KEY,
    Tipo_cobranca            TEXT    NOT NULL DEFAULT '' COLLATE NOCASE,
    resp_impressao           TEXT    NOT NULL DEFAULT '' COLLATE NOCASE,
    Cod_cedente              TEXT    NOT NULL,
    Nosso_Numero             TEXT    NOT NULL,
    NC_Nosso_Numero          TEXT    NOT NULL DEFAULT '',
    Cod_Bloqueto             INTEGER DEFAULT 0,
    Cod_Carteira             INTEGER DEFAULT 0,
    Num_Documento            INTEGER DEFAULT 0,
    Data_Emissao             TEXT    NOT NULL DEFAULT '',
    Seu_Numero               TEXT    NOT NULL DEFAULT '',
    Valor_Titulo             REAL,
    Data_Vencimento          TEXT    NOT NULL DEFAULT '',
    Ind_Aceite               TEXT    NOT NULL DEFAULT '' COLLATE NOCASE,
    Chave_Cliente            TEXT    NOT NULL DEFAULT '',
    Forma_Cobranca           TEXT    NOT NULL DEFAULT '' COLLATE NOCASE,
    Tipo_Sacado              TEXT    NOT NULL DEFAULT '' COLLATE NOCASE,
    Cod_Sacado               TEXT    NOT NULL DEFAULT '',
    Nome_Sacado              TEXT    NOT NULL DEFAULT '',
    Endereco_Sacado          TEXT    NOT NULL DEFAULT '',
    cep_sacado               TEXT    NOT NULL DEFAULT '',
    Cidade_Sacado            TEXT    NOT NULL DEFAULT '',
    UF_Sacado                TEXT    NOT NULL DEFAULT '',
    Tipo_Sacador             TEXT    NOT NULL DEFAULT '' COLLATE NOCASE,
    Cod_Sacador              TEXT    NOT NULL DEFAULT '',
    Nome_Sacador             TEXT    NOT NULL DEFAULT '',
    Endereco_Sacador         TEXT    NOT NULL DEFAULT '',
    cep_sacador              TEXT    NOT NULL DEFAULT '',
    Cidade_Sacador           TEXT    NOT NULL DEFAULT '',
    UF_Sacador               TEXT    NOT NULL DEFAULT '',
    Ind_Msg_Cedente          TEXT    NOT NULL DEFAULT 'N' COLLATE NOCASE,
    Ind_Msg_frente           TEXT    NOT NULL DEFAULT 'N' COLLATE NOCASE,
    Ind_Msg_verso            TEXT    NOT NULL DEFAULT 'N' COLLATE NOCASE,
    Ind_Impressao            TEXT             DEFAULT 'N' COLLATE NOCASE,
    Ind_Instrucao            TEXT    NOT NULL DEFAULT 'N' COLLATE NOCASE,
    Ult_atualizacao          TEXT    NOT NULL DEFAULT '',
    numero_registro          INTEGER NOT NULL DEFAULT 0,
    data_registro            TEXT    NOT NULL DEFAULT '',
    cod_ocorrencia           INTEGER NOT NULL DEFAULT 0,
    cod_ocorrencia_rejeitada TEXT    NOT NULL DEFAULT '',
    COD_LIMPEZA              INTEGER NOT NULL DEFAULT 0,
    -- The date the bank gave the occurrence the title holds ('dd/mm/yyyy';
    -- empty for a title never answered, or answered before it was kept).
    data_ocorrencia          TEXT    NOT NULL DEFAULT ''
);
-- A nosso número is issued once per beneficiary among the live titles.
CREATE UNIQUE INDEX ux_tbtitulo_nosso_numero ON TBTITULO (Cod_cedente, Nosso_Numero);
-- The titles a remittance registered, by its number and date (whether the
-- database holds a remittance as sent is asked of them, one remittance at a
-- time).
CREATE INDEX ix_tbtitulo_numero_registro ON TBTITULO (numero_registro, data_registro);

-- The instructions of a title, rewritten whole at every save.
CREATE TABLE TBTITULO_INSTRUCAO (
    Cod_Titulo               INTEGER NOT NULL,
    cod_texto_instrucao      INTEGER NOT NULL,
    Data                     TEXT             DEFAULT '',
    prazo                    INTEGER,
    percentual               REAL,
    valor                    REAL,
    COD_LIMPEZA              INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (Cod_Titulo, cod_texto_instrucao)
);

-- The printed messages of a title: one per place, F front, V back,
-- C beneficiary receipt.
CREATE TABLE TBTITULO_MENSAGEM (
    cod_titulo               INTEGER NOT NULL,
    Local_Impressao          TEXT    NOT NULL COLLATE NOCASE,
    Descr_mensagem           TEXT    NOT NULL,
    ult_atualizacao          TEXT    NOT NULL DEFAULT '',
    COD_LIMPEZA              INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (cod_titulo, Local_Impressao)
);

-- Alteration (A) and write-off (B) requests, and the log row (G) of each
-- title sent. data_remessa stays without a value until a remittance or its
-- undo writes it.
CREATE TABLE TBALTERACAO_TITULO (
    cod_alteracao            INTEGER PRIMARY KEY,
    cod_cedente              TEXT    NOT NULL,
    nosso_numero             TEXT    NOT NULL,
    nc_nosso_numero          TEXT    NOT NULL DEFAULT '',
    situacao_titulo          TEXT    NOT NULL COLLATE NOCASE,
    data_situacao            TEXT    NOT NULL DEFAULT '',
    ult_atualizacao          TEXT    NOT NULL DEFAULT '',
    data_remessa             TEXT,
    num_remessa              INTEGER NOT NULL DEFAULT 0,
    COD_LIMPEZA              INTEGER NOT NULL DEFAULT 0,
    -- A request not sent whose title took an answer of the bank to an
    -- instruction while the request was held as not sent: the bank may have
    -- it already, so a run sends it only on the user's word. The latest
    -- answer that did it, the latest that refused it and the latest that may
    -- be another request's, each "cc dd/mm/yyyy", joined by ";", the last
    -- behind "?" (remittance/marca.h); one sure answer alone is that answer.
    -- Empty otherwise.
    Resposta_sem_envio       TEXT    NOT NULL DEFAULT ''
);
-- The request list reads one beneficiary's requests of one or two kinds.
CREATE INDEX ix_tbalteracao_titulo_cedente ON TBALTERACAO_TITULO (cod_cedente, situacao_titulo);
-- The rows one remittance carried, by its number and date.
CREATE INDEX ix_tbalteracao_titulo_remessa ON TBALTERACAO_TITULO (num_remessa, data_remessa);

-- The changed fields of a request, by field code.
CREATE TABLE TBCAMPOS_ALTERADOS (
    cod_Alteracao            INTEGER NOT NULL,
    cod_campo                INTEGER NOT NULL,
    conteudo_campo           TEXT    NOT NULL DEFAULT '',
    ult_atualizacao          TEXT    NOT NULL DEFAULT '',
    COD_LIMPEZA              INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (cod_Alteracao, cod_campo)
);

-- Beneficiaries. Guarda_ultimo_nosso_numero is text: '0' right after the
-- inclusion, then the last number issued as 8 digits.
CREATE TABLE TBCEDENTE (
    Cod_cedente              TEXT    NOT NULL PRIMARY KEY,
    Nome_cedente             TEXT    NOT NULL DEFAULT '',
    Tipo_inscricao_cedente   TEXT    NOT NULL DEFAULT '' COLLATE NOCASE,
    cod_inscricao            TEXT    NOT NULL DEFAULT '',
    endereco                 TEXT    NOT NULL DEFAULT '',
    Cidade                   TEXT    NOT NULL DEFAULT '',
    Cep                      TEXT    NOT NULL DEFAULT '',
    UF                       TEXT    NOT NULL DEFAULT '',
    Guarda_ultimo_nosso_numero TEXT,
    ult_atualizacao          TEXT    NOT NULL DEFAULT '',
    data_ult_remessa         TEXT    NOT NULL DEFAULT '',
    num_ult_remessa          INTEGER NOT NULL DEFAULT 0
);

-- Payers. The inscription is stored as typed; the key compares it padded
-- with zeros to 15 digits when it is made of digits only (a free-text
-- inscription of type O compares as it is), together with the type.
CREATE TABLE TBSACADO (
    Cod_inscricao_sacado     TEXT    NOT NULL DEFAULT '',
    Tipo_inscricao_sacado    TEXT    NOT NULL DEFAULT '' COLLATE NOCASE,
    Nome_sacado              TEXT    NOT NULL DEFAULT '',
    Endereco_sacado          TEXT    NOT NULL DEFAULT '',
    Cidade_sacado            TEXT    NOT NULL DEFAULT '',
    CEP_sacado               TEXT    NOT NULL DEFAULT '',
    UF_sacado                TEXT    NOT NULL DEFAULT '',
    Ult_atualizacao          TEXT    NOT NULL DEFAULT '',
    cod_grupo_sacado         INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX ux_tbsacado_chave ON TBSACADO (
    (CASE WHEN Cod_inscricao_sacado <> '' AND Cod_inscricao_sacado NOT GLOB '*[^0-9]*'
               AND length(Cod_inscricao_sacado) < 15
          THEN substr('000000000000000' || Cod_inscricao_sacado, -15)
          ELSE Cod_inscricao_sacado END),
    upper(Tipo_inscricao_sacado)
);

-- Payer groups.
CREATE TABLE TBGRUPO_SACADO (
    cod_grupo_sacado         INTEGER PRIMARY KEY,
    nome_grupo_sacado        TEXT    NOT NULL DEFAULT '',
    ult_atualizacao          TEXT    NOT NULL DEFAULT ''
);

-- Message models of the front, the back and the beneficiary receipt.
CREATE TABLE TBMENS_FRENTE (
    Cod_mensagem             INTEGER PRIMARY KEY,
    Titulo_mensagem          TEXT    NOT NULL DEFAULT '',
    Descr_mensagem           TEXT    NOT NULL DEFAULT '',
    ult_atualizacao          TEXT    NOT NULL DEFAULT ''
);
CREATE TABLE TBMENS_VERSO (
    Cod_mensagem             INTEGER PRIMARY KEY,
    Titulo_mensagem          TEXT    NOT NULL DEFAULT '',
    Descr_mensagem           TEXT    NOT NULL DEFAULT '',
    ult_atualizacao          TEXT    NOT NULL DEFAULT ''
);
CREATE TABLE TBMENS_CEDENTE (
    Cod_mensagem             INTEGER PRIMARY KEY,
    Titulo_mensagem          TEXT    NOT NULL DEFAULT '',
    Descr_mensagem           TEXT    NOT NULL DEFAULT '',
    ult_atualizacao          TEXT    NOT NULL DEFAULT ''
);

-- Users. Senha holds a salted hash, never the password; lembrete is a hint.
-- Inserted by position: keep the order.
CREATE TABLE TBLOGIN (
    Cod_Usuario              TEXT    NOT NULL COLLATE NOCASE PRIMARY KEY,
    Senha                    TEXT    NOT NULL DEFAULT '',
    lembrete                 TEXT    NOT NULL DEFAULT '',
    perfil                   TEXT    NOT NULL DEFAULT 'U' COLLATE NOCASE
);

-- Clean-up batches. Inserted by position: keep the order.
CREATE TABLE TBLIMPEZA (
    COD_LIMPEZA              INTEGER PRIMARY KEY,
    Data_hora_limpeza        TEXT    NOT NULL,
    Usuario_limpeza          TEXT    NOT NULL DEFAULT '' COLLATE NOCASE,
    Tipo_limpeza             TEXT    NOT NULL DEFAULT ''
);

-- The purge period in days: no row or one row. One column only, because it
-- is inserted by position.
CREATE TABLE TBEXPURGO (
    QTDE_DIAS                INTEGER
);

-- The remittance files a run writes, for as long as one may need telling
-- apart from a user's files. A run writes its file under a temporary name
-- (the chosen name, a dot, six random characters, ".gravando") and adds its
-- row, Situacao 'G', committed before it writes anything: a file with such
-- a row is a leftover of a run that never committed once a recovery has
-- taken that row (marked it as it read it, in a transaction of its own),
-- and only such a file is ever removed as a leftover. The run's transaction
-- makes the row 'R' with the remittance's date, number and the file's
-- digest, only while the row is as the run wrote it and its file still
-- under its temporary name; the next run in the folder, or the program's
-- start, gives that file its name (never removing it), and the row goes
-- once the file has its name. The undo of a remittance makes its row 'D':
-- the file under the temporary name is removed, once the row is taken, only
-- while it is still what the run wrote, and is otherwise kept and told of.
-- No row goes because its file is not seen: another computer may have a
-- folder at the same path, with the file in it.
--
-- A row records the folder its run wrote into: the id the folder keeps of
-- itself (the file .fxpasta.id in it) and, after a colon, the folder's inode
-- number as the run's computer saw it (Id_pasta; a copy of the folder, its
-- id file and all, is another folder), and the database whose run wrote it
-- (its stored text, TBREMESSA_MARCA, and its path as that workstation saw
-- it); a row taken for the removal of its file carries the mark of that
-- take (Marca_remocao), and goes once the file is gone. Any recovery
-- names a file it sees whole by its digest, and tells it ready only as it
-- takes its row, while the database holds as sent the remittance of that
-- digest (TBREMESSA); only one that finds
-- the row's folder may tell a file not there, and only that database, at
-- that path, removes a file. Rows are of one file when the names they record
-- lead to one file, or, where nothing is, when the system says their folders
-- are one and their names are one; of such rows none removes. Rows of
-- earlier versions have no folder id: their files are named where they are
-- seen whole, and never judged. The rows speak of this installation's
-- folders: the restore does not copy this table, marks undone ('D') the
-- rows whose remittance the restored data no longer hold as sent, or give
-- to another file, and marks again 'R' the rows 'D' whose file the backup's
-- record holds as its data's remittance; the
-- upgrade, whose new database serves the same folders, carries it.
CREATE TABLE TBREMESSA_GRAVADA (
    Nome_temporario          TEXT    NOT NULL,
    Pasta                    TEXT    NOT NULL,
    Nome_arquivo             TEXT    NOT NULL,
    data_remessa             TEXT    NOT NULL,
    num_remessa              INTEGER NOT NULL,
    -- The file's digest ("sha256:", its size, ":" and the SHA-256 of its
    -- whole content in hexadecimal; 64 hexadecimal digits alone in the rows
    -- of the versions before), so that a file is named, or told ready, only
    -- while it is this one; empty in a row 'G' and in the rows of earlier
    -- versions still.
    Resumo_arquivo           TEXT    NOT NULL DEFAULT '',
    -- 'G' being written (the run has not committed), 'R' recorded, 'D' the
    -- remittance undone.
    Situacao                 TEXT    NOT NULL DEFAULT 'R' CHECK (Situacao IN ('G', 'R', 'D')),
    -- The folder's id, the database's stored text and its path as the
    -- run's workstation saw it; empty in the rows of earlier versions.
    Id_pasta                 TEXT    NOT NULL DEFAULT '',
    Texto_banco              TEXT    NOT NULL DEFAULT '',
    Caminho_banco            TEXT    NOT NULL DEFAULT '',
    -- 1 when a restore brought back a record that gives this row's
    -- remittance (its date and number) to another file: this file is kept,
    -- never told ready to transmit.
    Outro_arquivo            INTEGER NOT NULL DEFAULT 0,
    -- How many recoveries told this row: the rows told least lately are
    -- told first.
    Avisos                   INTEGER NOT NULL DEFAULT 0,
    -- The mark of the take that took the row for the removal of its file;
    -- empty when none did.
    Marca_remocao            TEXT    NOT NULL DEFAULT '',
    -- 1 when a restore recorded this row again from the backup's record,
    -- the open database recording it no more: its file may have been told
    -- ready, and transmitted, before a restore took its remittance back, so
    -- that a file found under its name is told to be transmitted only if
    -- it was not.
    Do_backup                INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (Nome_temporario, Pasta)
);

-- The remittances made, one row a run, written by the run's own
-- transaction: the remittance's beneficiary, date and number of the day,
-- the digest of the file it wrote (as in TBREMESSA_GRAVADA), and where it
-- wrote it: the folder as the system resolved it, the name the user chose
-- and the folder's id (as TBREMESSA_GRAVADA.Id_pasta has it; empty in the
-- rows of earlier versions). A file is that remittance's only while its
-- digest is the one kept here: the date and number alone may be given again
-- (a restore of an earlier backup gives the day's numbers again).
-- Cod_remessa numbers the remittances in the order they were made (with
-- those of TBREMESSA_RETOMADA); an answer of the bank is judged by it
-- (TBTITULO_RESPOSTA). The undo leaves the row: the marks of the titles and
-- requests say whether the remittance is held as sent. Data like the
-- titles: a restore brings the backup's rows.
CREATE TABLE TBREMESSA (
    Cod_remessa              INTEGER PRIMARY KEY,
    Cod_cedente              TEXT    NOT NULL DEFAULT '',
    data_remessa             TEXT    NOT NULL,
    num_remessa              INTEGER NOT NULL,
    Resumo_arquivo           TEXT    NOT NULL DEFAULT '',
    Pasta                    TEXT    NOT NULL DEFAULT '',
    Nome_arquivo             TEXT    NOT NULL DEFAULT '',
    Id_pasta                 TEXT    NOT NULL DEFAULT ''
);
CREATE INDEX ix_tbremessa_dia ON TBREMESSA (data_remessa, num_remessa);

-- What each remittance carried, one row an item, written by the run's own
-- transaction and kept when the remittance is undone: the bank can have
-- received only what a remittance carried. Tipo 'G' is a title's entry
-- (Cod_item its Cod_Titulo), 'A' an alteration and 'B' a write-off request
-- (Cod_item its cod_alteracao); with the beneficiary, the value of the
-- nosso número, and the remittance's date and number. Cod_remessa is the
-- remittance's row in TBREMESSA, or in TBREMESSA_RETOMADA for one a restore
-- took back; 0 for a remittance an earlier version made without a row, whose
-- items the upgrade derived from its marks. An answer of the bank pairs with
-- one item (TBTITULO_RESPOSTA). Incerto is 1 for an item the upgrade could
-- only guess the remittance carried (a request an earlier version held as
-- not sent, typed on or before a remittance its undo left without marks):
-- an answer paired with it is never certain. Registros is how many records
-- the remittance wrote for the item, each of which the bank can answer
-- once: 1 for a title's entry and for a write-off, one per changed field
-- below 90 and one for the drawer's change for an alteration (0 for one
-- without changed fields); -1 when it is not known (an alteration of a
-- remittance an earlier version made, whose file could not be read): such
-- an item may have taken any number of answers.
CREATE TABLE TBREMESSA_ITEM (
    Cod_remessa              INTEGER NOT NULL,
    Tipo                     TEXT    NOT NULL CHECK (Tipo IN ('G', 'A', 'B')),
    Cod_item                 INTEGER NOT NULL,
    Cod_cedente              TEXT    NOT NULL,
    Nosso_Numero             INTEGER NOT NULL,
    data_remessa             TEXT    NOT NULL DEFAULT '',
    num_remessa              INTEGER NOT NULL DEFAULT 0,
    Incerto                  INTEGER NOT NULL DEFAULT 0,
    Registros                INTEGER NOT NULL DEFAULT 1,
    PRIMARY KEY (Cod_remessa, Tipo, Cod_item)
);
CREATE INDEX ix_tbremessa_item_titulo ON TBREMESSA_ITEM (Cod_cedente, Nosso_Numero);

-- The remittances a restore took back: held as sent by the database before
-- the restore, and not by the backup (or by it with other titles, or
-- another file). Their files may have been transmitted, so what they
-- carried (their items in TBREMESSA_ITEM, under this Cod_remessa, numbered
-- with TBREMESSA's) stays known: a run that carries one of those titles or
-- requests names it first, and a kept file that carries them is never told
-- plainly ready. Momento_restore is the restore's stamp. A restore keeps
-- the rows the database had and adds its own.
CREATE TABLE TBREMESSA_RETOMADA (
    Cod_remessa              INTEGER PRIMARY KEY,
    Cod_cedente              TEXT    NOT NULL DEFAULT '',
    data_remessa             TEXT    NOT NULL,
    num_remessa              INTEGER NOT NULL,
    Resumo_arquivo           TEXT    NOT NULL DEFAULT '',
    Pasta                    TEXT    NOT NULL DEFAULT '',
    Nome_arquivo             TEXT    NOT NULL DEFAULT '',
    Id_pasta                 TEXT    NOT NULL DEFAULT '',
    Momento_restore          TEXT    NOT NULL DEFAULT ''
);
-- The day's number counts past them, and the undo of a remittance of that
-- date and number leaves what they carried.
CREATE INDEX ix_tbremessa_retomada_dia ON TBREMESSA_RETOMADA (data_remessa, num_remessa);

-- Every answer of the bank each title received, by the beneficiary and the
-- value of the nosso número, live or cleaned-up title alike; one row per
-- record of a return file, kept from its first apply. A record is itself,
-- in whatever file: Registro is the SHA-256 (lower-case hexadecimal) of its
-- columns 1-394 (all but its sequence number), and Repeticao how many equal
-- records came before it in its file, plus one; the two, per beneficiary,
-- tell one answer from another, so that the file fetched again, grown,
-- reordered, cut short or copied in any byte shape brings nothing it
-- brought before, and a file of k equal records of which j were kept brings
-- k - j. Arquivo is the identity of the file that first brought the record
-- (returnfile/leitura.h LeituraRetorno::resumo) and Linha the record's place
-- among that file's title records (the first is 1): what the row was kept
-- from, not what tells it apart.
-- Rows kept by earlier versions have no Registro: the last ones knew a
-- record by its file's identity and its place ("registros:..." in Arquivo,
-- the place in Linha), those before by the digest of the file's bytes
-- ("sha256:..." in Arquivo) and its line, and older ones kept no file at all
-- (Incerta). Each such row stands for one record of its title, code and
-- date: the first record of a file that matches it takes it (and its
-- Registro and Repeticao), so that one row is never two records.
-- Ultima_remessa is the greatest Cod_remessa (TBREMESSA and
-- TBREMESSA_RETOMADA) when the answer was first applied: the answer came
-- after those remittances were made, so it can answer only an item of one
-- up to it. Remessa_par, Tipo_par and Item_par are the key of the
-- TBREMESSA_ITEM row the answer was paired with when its title's answers
-- were last judged by an apply (Tipo_par empty when none): one pairing of
-- as many answers as can be, one record of an item for each; whether the
-- bank answered an item for certain is judged again by whoever reads it
-- (core/procedimentos/respostasbanco.h julgarRespostas). Incerta is 1 for
-- an answer an earlier version kept, or that the upgrade derived from a
-- title's last answer: when it was applied, or which item it answers, cannot
-- be told (such a row has no file and no pair; a record of the same title,
-- code and date is that answer).
CREATE TABLE TBTITULO_RESPOSTA (
    Cod_resposta             INTEGER PRIMARY KEY,
    Cod_cedente              TEXT    NOT NULL,
    Nosso_Numero             INTEGER NOT NULL,
    cod_ocorrencia           INTEGER NOT NULL,
    data_ocorrencia          TEXT    NOT NULL DEFAULT '',
    Ultima_remessa           INTEGER NOT NULL DEFAULT 0,
    Incerta                  INTEGER NOT NULL DEFAULT 0,
    Arquivo                  TEXT    NOT NULL DEFAULT '',
    Linha                    INTEGER NOT NULL DEFAULT 0,
    Remessa_par              INTEGER NOT NULL DEFAULT 0,
    Tipo_par                 TEXT    NOT NULL DEFAULT '',
    Item_par                 INTEGER NOT NULL DEFAULT 0,
    Registro                 TEXT    NOT NULL DEFAULT '',
    Repeticao                INTEGER NOT NULL DEFAULT 0
);
-- A title's answers.
CREATE INDEX ix_tbtitulo_resposta_titulo ON TBTITULO_RESPOSTA (Cod_cedente, Nosso_Numero);
-- A row without an identity of its own (an earlier version's, or one of a
-- list of no file) is one per title, code, date, file and place; a row with
-- one is told apart by that identity alone, whatever file and place it
-- shares with another.
CREATE UNIQUE INDEX ux_tbtitulo_resposta ON TBTITULO_RESPOSTA (Cod_cedente, Nosso_Numero, cod_ocorrencia,
                                                               data_ocorrencia, Arquivo, Linha) WHERE Registro = '';
-- A record is found by its own identity in one look-up.
CREATE UNIQUE INDEX ux_tbtitulo_resposta_registro ON TBTITULO_RESPOSTA (Cod_cedente, Registro, Repeticao)
    WHERE Registro <> '';
CREATE INDEX ix_tbtitulo_resposta_par ON TBTITULO_RESPOSTA (Remessa_par, Tipo_par, Item_par);

-- The database's own random text, made by its first remittance run (again
-- when emptied): with the path of the database file, it tells the rows of
-- TBREMESSA_GRAVADA this database's run wrote at this path from those a
-- copy, or the database before it was moved, wrote. One row at most; the
-- upgrade carries it with the rows above.
CREATE TABLE TBREMESSA_MARCA (
    Chave                    INTEGER PRIMARY KEY CHECK (Chave = 1),
    Marca                    TEXT    NOT NULL
);

-- Code table: carteiras. cod_remessa is the letter written to the bank and
-- is unique, because files are read back by it.
CREATE TABLE TBCARTEIRA (
    cod_carteira             INTEGER PRIMARY KEY,
    cod_especie              INTEGER NOT NULL,
    NC_especie               INTEGER NOT NULL,
    Descricao_especie        TEXT    NOT NULL,
    Prazo_Registro           INTEGER NOT NULL,
    cod_remessa              TEXT    NOT NULL COLLATE NOCASE,
    Tipo_cobranca            TEXT    NOT NULL COLLATE NOCASE
);
CREATE UNIQUE INDEX ux_tbcarteira_cod_remessa ON TBCARTEIRA (cod_remessa);

-- Code table: bloquetos. Cod_carteira and cod_documento are rule texts
-- ("S12" only carteira 12, "N13" all but 13, "X0102" documents 1 and 2;
-- anything else: no restriction), not codes.
CREATE TABLE TBBLOQUETO (
    Cod_bloqueto             INTEGER PRIMARY KEY,
    descricao_bloqueto       TEXT    NOT NULL,
    complemento              INTEGER NOT NULL DEFAULT 0,
    Cod_carteira             TEXT,
    cod_documento            TEXT,
    ind_msg_frente           TEXT    NOT NULL DEFAULT 'N' COLLATE NOCASE,
    ind_msg_verso            TEXT    NOT NULL DEFAULT 'N' COLLATE NOCASE,
    ind_msg_cedente          TEXT    NOT NULL DEFAULT 'N' COLLATE NOCASE,
    Tipo_cobranca            TEXT    NOT NULL COLLATE NOCASE,
    responsavel_impressao    TEXT    NOT NULL COLLATE NOCASE
);

-- Code table: document kinds. Cod_Remessa is the two-character code of the
-- remittance file.
CREATE TABLE TBDOCUMENTO (
    Numero_Documento         INTEGER PRIMARY KEY,
    abreviatura_documento    TEXT    NOT NULL,
    descricao_documento      TEXT    NOT NULL,
    Ind_exige_sacador        TEXT    NOT NULL DEFAULT 'N' COLLATE NOCASE,
    Cod_Remessa              TEXT    NOT NULL
);

-- Code table: the 18 bank instructions. cod_remessa is text: the remittance
-- orders a title's instructions by it, descending, as text.
CREATE TABLE TBTEXTOS_INSTRUCAO (
    cod_texto_instrucao      INTEGER PRIMARY KEY,
    cod_tipo_instrucao       INTEGER NOT NULL,
    Descr_texto_instrucao    TEXT    NOT NULL,
    cod_remessa              TEXT    NOT NULL
);

-- Code table: instruction types and the modality each serves (C, D, or T
-- for both).
CREATE TABLE TBTIPOS_INSTRUCAO (
    cod_tipo_instrucao       INTEGER PRIMARY KEY,
    tipo_instrucao           TEXT    NOT NULL,
    tipo_cobranca            TEXT    NOT NULL COLLATE NOCASE
);

-- Code table: the size of the messages of each print place.
CREATE TABLE TBLOCAL_IMPRESSAO (
    Local_Impressao          TEXT    NOT NULL COLLATE NOCASE PRIMARY KEY,
    Tamanho_Linha            INTEGER NOT NULL,
    Maximo_Linhas            INTEGER NOT NULL
);

-- Code table: the bank's occurrences in return files. 0 means "none" and is
-- never a row.
CREATE TABLE TBOCORRENCIA (
    cod_ocorrencia           INTEGER PRIMARY KEY,
    descricao_ocorrencia     TEXT    NOT NULL
);

-- Code table: rejection motives (1-99).
CREATE TABLE TBOCORRENCIA_REJEITADA (
    cod_ocorrencia_rejeitada INTEGER PRIMARY KEY,
    descricao_ocorrencia_REJEITADA TEXT NOT NULL
);

-- CEP ranges served by collecting agents, imported from the bank's file.
-- Text throughout, so that a CEP compares with BETWEEN as text.
CREATE TABLE TBCEP_PORTADORA (
    Cod_Cep_Inicial          TEXT    NOT NULL DEFAULT '',
    Cod_Cep_Final            TEXT    NOT NULL DEFAULT '',
    Localidade               TEXT    NOT NULL DEFAULT '',
    Cod_Banco                TEXT    NOT NULL DEFAULT '',
    Cod_Agencia              TEXT    NOT NULL DEFAULT '',
    Tipo_Portadora           TEXT    NOT NULL DEFAULT '' COLLATE NOCASE
);
CREATE INDEX ix_tbcep_portadora_faixa ON TBCEP_PORTADORA (Cod_Cep_Inicial, Cod_Cep_Final);

-- Banks, imported from the bank's file.
CREATE TABLE TBBanco (
    Cod_banco                TEXT    NOT NULL PRIMARY KEY,
    Nome_banco               TEXT    NOT NULL DEFAULT '',
    Situacao_reg             TEXT    NOT NULL DEFAULT '' COLLATE NOCASE
);

-- Agencies, imported from the bank's file. Not unique: a file that repeats
-- an agency must still load.
CREATE TABLE TBAgencia (
    Cod_Banco                TEXT    NOT NULL DEFAULT '',
    Cod_Agencia              TEXT    NOT NULL DEFAULT '',
    Nome_Agencia             TEXT    NOT NULL DEFAULT '',
    Municipio_Agencia        TEXT    NOT NULL DEFAULT '',
    Situacao_reg             TEXT    NOT NULL DEFAULT '' COLLATE NOCASE
);
CREATE INDEX ix_tbagencia_banco_agencia ON TBAgencia (Cod_Banco, Cod_Agencia);

-- The layout version of this file; a restore or an upgrade can read it back
-- with PRAGMA user_version.
PRAGMA user_version = 1;
