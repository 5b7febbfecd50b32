-- Faturix: the rows of the code tables shipped in fxdata_NEW.mdb, and the
-- three built-in users.
--
-- Every code-table row below is an INVENTED SAMPLE VALUE: codes, species,
-- letters and descriptions were made up for this system and are not taken
-- from any bank's tables. They are chosen so that the screens, the
-- remittance and the return processing agree with each other; the tests of
-- the database layer check those rules against this file.

-- Carteiras. Rules the rows keep:
-- * 12 and 13 exist with the exact texts the title loaders write for them
--   ("8059.98 - CCB - SEM REGISTRO", "8058.07 - CSB - SEM REGISTRO"): the
--   return processing moves titles of species 8059 and 8058 to them.
-- * cod_remessa is unique (files are read back by this letter), and the
--   letters of the desconto carteiras (D) are not used by any cobrança one.
-- * R and S: fines with three decimals and no interest; A and H: the
--   interest kind is forced to "0".
-- * cod_especie has 4 digits (1000 or above); Prazo_Registro is never NULL.
INSERT INTO TBCARTEIRA (cod_carteira, cod_especie, NC_especie, Descricao_especie, Prazo_Registro, cod_remessa, Tipo_cobranca) VALUES
    ( 1, 8050, 11, 'COBRANÇA SIMPLES',    365, 'K', 'C'),
    ( 2, 8057, 23, 'COBRANÇA REGIONAL',   180, 'R', 'C'),
    ( 3, 8153, 35, 'COBRANÇA VINCULADA',  180, 'S', 'C'),
    ( 4, 8156, 47, 'COBRANÇA CAUCIONADA', 180, 'A', 'C'),
    ( 5, 8257, 59, 'DESCONTO DE TÍTULOS', 120, 'D', 'D'),
    ( 6, 8450, 61, 'DESCONTO ESPECIAL',   120, 'H', 'D'),
    (12, 8059, 98, 'CCB - SEM REGISTRO',  365, 'E', 'C'),
    (13, 8058,  7, 'CSB - SEM REGISTRO',  365, 'F', 'C');

-- Bloquetos. Rules the rows keep:
-- * 5 is the envelope CCB and 6 the carnê CSB, the two the beneficiary
--   prints; every other code is printed by the bank.
-- * every modality (C, D) has a bloqueto for every printing party (B, C);
--   Tipo_cobranca "T" serves both modalities.
-- * a carteira or document rule names one existing code; "S01" (document 1
--   only) is the bloqueto that admits a title of value zero.
INSERT INTO TBBLOQUETO (Cod_bloqueto, descricao_bloqueto, complemento, Cod_carteira, cod_documento, ind_msg_frente, ind_msg_verso, ind_msg_cedente, Tipo_cobranca, responsavel_impressao) VALUES
    (1, 'EMITIDO PELO BANCO', 0, '',    '',    'S', 'S', 'S', 'T', 'B'),
    (2, 'BOLETO SEM VALOR',   0, '',    'S01', 'N', 'N', 'N', 'C', 'B'),
    (5, 'ENVELOPE - CCB',     1, 'N13', '',    'S', 'S', 'S', 'T', 'C'),
    (6, 'CARNÊ - CSB',        1, 'N12', '',    'S', 'S', 'N', 'T', 'C');

-- Document kinds. Rules the rows keep:
-- * document 1 exists (a file's "08" in columns 148-149 reads as document 1);
-- * no Cod_Remessa is "08" and there is no document 8: "08" in the file
--   means "printed by the beneficiary";
-- * a drawer is required (Ind_exige_sacador "S") exactly for the documents
--   whose number begins with 5.
INSERT INTO TBDOCUMENTO (Numero_Documento, abreviatura_documento, descricao_documento, Ind_exige_sacador, Cod_Remessa) VALUES
    ( 1, 'DM',  'DUPLICATA MERCANTIL',                        'N', '01'),
    ( 2, 'NP',  'NOTA PROMISSÓRIA',                           'N', '02'),
    ( 3, 'DS',  'DUPLICATA DE SERVIÇO',                       'N', '03'),
    ( 4, 'RC',  'RECIBO',                                     'N', '05'),
    ( 9, 'OU',  'OUTROS',                                     'N', '99'),
    (51, 'DMS', 'DUPLICATA MERCANTIL COM SACADOR',            'S', '51'),
    (52, 'DSS', 'DUPLICATA DE SERVIÇO COM SACADOR',           'S', '52');

-- Instruction types. The names are stored in the case the title loaders
-- write as captions. Each type's instructions have consecutive codes, so
-- that the picker opens one group per type.
INSERT INTO TBTIPOS_INSTRUCAO (cod_tipo_instrucao, tipo_instrucao, tipo_cobranca) VALUES
    (1, 'Abatimento',    'T'),
    (2, 'Desconto',      'T'),
    (3, 'Juros',         'T'),
    (4, 'Multa',         'T'),
    (5, 'Baixa',         'T'),
    (6, 'Protesto',      'T'),
    (7, 'Taxa Desconto', 'D');

-- Instructions 1 to 18. The texts of 9, 14 and 16 are compared by the
-- pickers and must stay exactly so. cod_remessa: the remittance orders a
-- title's instructions by it, descending, and only the first two get a code
-- slot in the file; the instructions that write a code (9, 12-17) therefore
-- all sort above those that never do ("00"). 12 "18", 13 "20", 14 "78",
-- 15 "15", 16 "09" and 17 "23" are also what the reading of a remittance
-- file expects back.
INSERT INTO TBTEXTOS_INSTRUCAO (cod_texto_instrucao, cod_tipo_instrucao, Descr_texto_instrucao, cod_remessa) VALUES
    ( 1, 1, 'No pagamento, abater R$ <VALOR>',                                      '00'),
    ( 2, 2, 'Pagto até <DATA>, desconto R$ <VALOR>',                                '00'),
    ( 3, 2, 'Se pago até <DATA>, desconto de <PERCENTUAL>% sobre R$ <VALOR>',       '00'),
    ( 4, 2, 'Para pagamento antecipado, desconto ao dia de R$ <VALOR>',             '00'),
    ( 5, 2, 'Se pago à vista, conceder desconto de R$ <VALOR>',                     '00'),
    ( 6, 2, 'Se pago na apresentação, conceder desconto de R$ <VALOR>',             '00'),
    ( 7, 2, 'Se pago na apresentação, conceder desconto de <PERCENTUAL>% sobre R$ <VALOR>', '00'),
    ( 8, 3, 'Após vencimento, cobrar R$ <VALOR> ao dia',                            '00'),
    ( 9, 3, 'Após <DATA> juros ao dia de R$ <VALOR>',                               '44'),
    (10, 3, 'Após o vencimento, cobrar comissão de permanência de <PERCENTUAL>% ao mês', '00'),
    (11, 3, 'Cobrar juros após <PRAZO> dias do vencimento',                         '00'),
    (12, 4, 'Após <PRAZO> dias do vencimento, cobrar multa de <PERCENTUAL>%',       '18'),
    (13, 4, 'Após <PRAZO> dias do vencimento, cobrar multa de <PERCENTUAL>% ao mês', '20'),
    (14, 4, 'Após <DATA> cobrar multa de R$<VALOR>',                                '78'),
    (15, 5, 'Devolver após <PRAZO> dias do vencimento',                             '15'),
    (16, 6, 'Protestar caso impago <PRAZO> dias do vencimento',                     '09'),
    (17, 6, 'Não protestar',                                                        '23'),
    (18, 7, 'Taxa de desconto: <PERCENTUAL>%',                                      '00');

-- Message sizes per print place. F: at most 83 characters and 29 lines
-- (what the boleto prints); V: F's width (the remittance wraps both at F's)
-- and at most 22 lines; B and C are the same place (models use B, titles C)
-- and 32 x 1 is what reaches the bank whole.
INSERT INTO TBLOCAL_IMPRESSAO (Local_Impressao, Tamanho_Linha, Maximo_Linhas) VALUES
    ('F', 80, 15),
    ('V', 80, 22),
    ('B', 32,  1),
    ('C', 32,  1);

-- The bank's occurrences in the return file. No row 0 ("no occurrence").
-- 2 is the confirmed entry, 3 the rejected entry, 6 the settlement; 3, 16
-- and 18 carry rejection motives; a title the bank answered with any of
-- them but 3 is not taken back by the undo of its remittance. At most 26
-- characters (the report's field).
INSERT INTO TBOCORRENCIA (cod_ocorrencia, descricao_ocorrencia) VALUES
    ( 2, 'ENTRADA CONFIRMADA'),
    ( 3, 'ENTRADA REJEITADA'),
    ( 6, 'LIQUIDAÇÃO'),
    ( 7, 'LIQUIDAÇÃO PARCIAL'),
    ( 9, 'BAIXA AUTOMÁTICA'),
    (10, 'BAIXA CONFORME INSTRUÇÃO'),
    (11, 'TÍTULO EM SER'),
    (12, 'ABATIMENTO CONCEDIDO'),
    (13, 'ABATIMENTO CANCELADO'),
    (14, 'VENCIMENTO ALTERADO'),
    (15, 'LIQUIDAÇÃO EM CARTÓRIO'),
    (16, 'INSTRUÇÃO REJEITADA'),
    (17, 'LIQUIDAÇÃO APÓS BAIXA'),
    (18, 'ALTERAÇÃO REJEITADA'),
    (19, 'PROTESTO SOLICITADO'),
    (20, 'PROTESTO SUSTADO'),
    (21, 'SEU NÚMERO ALTERADO'),
    (22, 'DADOS DO PAGADOR ALTERADOS'),
    (23, 'ENCAMINHADO A CARTÓRIO'),
    (25, 'PROTESTADO E BAIXADO'),
    (28, 'DÉBITO DE TARIFAS'),
    (30, 'DADOS DO TÍTULO ALTERADOS'),
    (31, 'DESCONTO CONCEDIDO'),
    (32, 'DESCONTO CANCELADO'),
    (33, 'JUROS ALTERADOS'),
    (42, 'PRAZO DE BAIXA ALTERADO'),
    (68, 'RATEIO DE CRÉDITO ACERTADO');

-- Rejection motives (1-99; no row 0). A description may hold CR LF, which
-- the combos show as " - ".
INSERT INTO TBOCORRENCIA_REJEITADA (cod_ocorrencia_rejeitada, descricao_ocorrencia_REJEITADA) VALUES
    ( 1, 'AGÊNCIA OU CONTA DO BENEFICIÁRIO INVÁLIDA'),
    ( 2, 'NOSSO NÚMERO INVÁLIDO'),
    ( 3, 'NOSSO NÚMERO JÁ REGISTRADO'),
    ( 4, 'CARTEIRA NÃO ACEITA PARA O BENEFICIÁRIO'),
    ( 5, 'ESPÉCIE DE DOCUMENTO INVÁLIDA'),
    ( 6, 'DATA DE EMISSÃO INVÁLIDA'),
    ( 7, 'DATA DE VENCIMENTO INVÁLIDA'),
    ( 8, 'VENCIMENTO ANTERIOR À EMISSÃO'),
    ( 9, 'VALOR DO TÍTULO INVÁLIDO'),
    (10, 'VALOR DO TÍTULO ABAIXO DO MÍNIMO'),
    (11, 'ACEITE INVÁLIDO'),
    (12, 'INSCRIÇÃO DO PAGADOR INVÁLIDA'),
    (13, 'NOME DO PAGADOR NÃO INFORMADO'),
    (14, 'ENDEREÇO DO PAGADOR NÃO INFORMADO'),
    (15, 'CEP DO PAGADOR INVÁLIDO'),
    (16, 'CEP SEM AGÊNCIA DE COBRANÇA' || char(13, 10) || 'CONSULTE A TABELA DE CEP'),
    (17, 'UF DO PAGADOR INVÁLIDA'),
    (18, 'INSCRIÇÃO DO SACADOR INVÁLIDA'),
    (19, 'SACADOR EXIGIDO PARA O DOCUMENTO'),
    (20, 'VALOR DO ABATIMENTO INVÁLIDO'),
    (21, 'ABATIMENTO MAIOR QUE O VALOR DO TÍTULO'),
    (22, 'DATA DO DESCONTO INVÁLIDA'),
    (23, 'VALOR DO DESCONTO INVÁLIDO'),
    (24, 'DESCONTO MAIOR QUE O VALOR DO TÍTULO'),
    (25, 'VALOR DOS JUROS INVÁLIDO'),
    (26, 'PERCENTUAL DE MULTA INVÁLIDO'),
    (27, 'PRAZO DE PROTESTO INVÁLIDO'),
    (28, 'PROTESTO NÃO PERMITIDO PARA O PAGADOR'),
    (29, 'PRAZO DE DEVOLUÇÃO INVÁLIDO'),
    (30, 'INSTRUÇÕES INCOMPATÍVEIS ENTRE SI'),
    (31, 'TÍTULO NÃO REGISTRADO NO BANCO'),
    (32, 'TÍTULO JÁ BAIXADO OU LIQUIDADO'),
    (33, 'ALTERAÇÃO NÃO PERMITIDA' || char(13, 10) || 'TÍTULO EM CARTÓRIO'),
    (34, 'CAMPO ALTERADO SEM CONTEÚDO'),
    (35, 'NOVO VENCIMENTO INVÁLIDO'),
    (99, 'OUTROS MOTIVOS' || char(13, 10) || 'PROCURE SUA AGÊNCIA');

-- The three built-in users: administrator, training and supervision, all of
-- profile "A". Their codes are fixed in the program (usuariosinternos.h).
-- The password stays empty here: it comes from the options file, and an
-- empty password opens no login.
INSERT INTO TBLOGIN (Cod_Usuario, Senha, lembrete, perfil) VALUES
    ('ADMIN',  '', '', 'A'),
    ('TREINA', '', '', 'A'),
    ('SUPERV', '', '', 'A');
