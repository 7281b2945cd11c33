// The person register driven as a user drives it: a person with profiles and
// telephones saved, reopened and changed; a failing save that writes nothing; the
// filter; the document rule; the refused deletion; the inseminator popup.

#include "gui/controls/AparenciaPrograma.h"
#include "AcoesCadastro.h"
#include "registers/RegistroCadastros.h"
#include "registers/TfrmCadastroPessoa.h"
#include "core/dominio/FazendaAtiva.h"
#include "core/dominio/TMapaCampoObrigatorio.h"
#include "gui/frames/InclusaoPopup.h"
#include "gui/services/TListaImagens.h"
#include "core/mensagens/AvisosPrograma.h"
#include "support/FazendaTeste.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

using namespace AcoesCadastro;

// Checks a data-entry screen from both ends: the tests work its widgets, then read the tables back
// with their own SQL, so a wrong save cannot hide behind what the screen shows. Each test, and
// each data row, gets a new farm database and a new screen from init(), while the general database
// is made once and shared by them all. A test usually makes a message recorder, calls Mostra(),
// filters or fills the record page, clicks the buttons, and compares messages, widgets and rows.
// Expected values lean on the rows and numbers that init() and initTestCase() plant.
class tst_TfrmCadastroPessoa : public QObject {
    Q_OBJECT

    std::unique_ptr<FazendaTeste::Banco> banco;
    // Declared before the connection below, so it is destroyed after it: members go in reverse
    // order, and the folder must outlast the database opened in it.
    PastaDadosTemporaria pastaGeral;
    std::unique_ptr<Conexao> geral;
    std::unique_ptr<TfrmCadastroPessoa> tela;

    // Dereferences banco, so it is valid only between init() and cleanup().
    Conexao& C() { return banco->C(); }

    // Needed before clicks and key strokes, which are meant for a window on display. A QVERIFY
    // that fails in a helper returns from the helper only: the test is marked failed, but the
    // caller's next line still runs.
    void Mostra()
    {
        tela->show();
        QVERIFY(QTest::qWaitForWindowExposed(tela.get()));
    }
    // Without an argument the name filter is emptied. The profile boxes are left as they stand, so
    // boxes ticked before the call take part in the search.
    void Filtra(const QString& nome = {})
    {
        tela->edtNomeFiltro->setText(nome);
        Clica(tela->btnFiltrar);
    }
    // The listed row of that name opened on the record page.
    void AbrePessoa(const QString& nome)
    {
        Filtra(nome);
        // Row 0 is the one opened, so the text must match a single person. The filter takes part
        // of a name, so pass something distinctive: "souza" finds "Ana Souza".
        QCOMPARE(tela->modeloListagem->rowCount(), 1);
        ClicaCelula(tela->gridListagem, 0, "NOME", true);
        QCOMPARE(tela->tabControl->currentWidget(), tela->tabCadastro);
    }
    // A new person typed into the record page.
    void NovaPessoa(const QString& nome, const QStringList& telefones)
    {
        Clica(tela->btnIncluir);
        QCOMPARE(tela->tabControl->currentWidget(), tela->tabCadastro);
        Digita(tela->edtNome, nome);
        // The type comes before the document because it decides which document edit is enabled;
        // documentosPeloTipo() shows the CPF edit disabled for a company.
        Escolhe(tela->cbbTipoPessoa, QStringLiteral("Pessoa física"));
        // Bare digits go in and bare digits are stored; the edit shows them punctuated as
        // 529.982.247-25 when the record is reopened.
        Digita(tela->edtCpf, QStringLiteral("52998224725"));
        Escolhe(tela->cbbEstado, QStringLiteral("MG"));
        Escolhe(tela->cbbMunicipio, QStringLiteral("Uberaba"));
        Digita(tela->edtEmail, QStringLiteral("ana@exemplo.com"));
        const QList<QLineEdit*> edits{tela->edtTelefone1, tela->edtTelefone2, tela->edtTelefone3};
        // The phone at index i goes into edit i, so the list may hold three at the most. With
        // fewer, the remaining edits are not touched.
        for (int i = 0; i < telefones.size(); ++i)
            Digita(edits[i], telefones[i]);
        // Alterna flips a box, so this relies on a new record starting with both unticked. Saved,
        // the two ticks become profile rows 2 and 5, the pair the tests expect from Perfis().
        Alterna(tela->checkImplante);
        Alterna(tela->checkTecnico);
    }
    int CdPessoa(const QString& nome)
    {
        // Compares the whole name with =, unlike the screen's filter, which accepts a part of it.
        return Valor(C(), QStringLiteral("SELECT CDPESSOA FROM PESSOA WHERE NOME = :N"), {{QStringLiteral("N"), nome}}).toInt();
    }
    QStringList Perfis(int cd)
    {
        // Sorted by profile, so the expected lists do not depend on the order in which the save
        // wrote the rows.
        return Linhas(C(), QStringLiteral("SELECT CDPERFIL FROM PESSOAPERFIL WHERE CDPESSOA = :C ORDER BY CDPERFIL"),
                      {{QStringLiteral("C"), cd}});
    }
    QStringList Telefones(int cd)
    {
        // Sorted by the row's own key, not by the number's text: expected lists give the phones in
        // the order of their keys.
        return Linhas(C(), QStringLiteral("SELECT TELEFONE FROM PESSOATELEFONE WHERE CDPESSOA = :C ORDER BY CDPESSOATELEFONE"),
                      {{QStringLiteral("C"), cd}});
    }
    QStringList Fazendas(int cd)
    {
        // Expects one row per person at most, hence no ORDER BY. A link made twice would come back
        // as two entries and fail the comparison with a single "7".
        return Linhas(C(), QStringLiteral("SELECT CDFAZENDA FROM PESSOAFAZENDA WHERE CDPESSOA = :C"), {{QStringLiteral("C"), cd}});
    }

private slots:
    void initTestCase()
    {
        LigaAvisosConjuntoDados();
        DefineTextos();
        // The active farm is 1 here, while the general database below says 7. The two differ on
        // purpose of the checks: a person linked to farm 7 shows that the link took its number
        // from PARAMETRO and not from this source.
        DefineFonteFazendaAtiva([] { return 1; });
        geral = BancosTeste::CriaBanco(pastaGeral, eibBancoGeral);
        geral->Executa(QStringLiteral("UPDATE PARAMETRO SET CDFAZENDAATUAL = 7"));
    }
    void init()
    {
        banco = std::make_unique<FazendaTeste::Banco>();
        // No WHERE: every farm gets contractor 77, the number salvaReabreEAltera() later finds in
        // the saved person's CDCONTRATANTE.
        C().Executa(QStringLiteral("UPDATE FAZENDA SET CDCONTRATANTE = 77"));
        C().Executa(QStringLiteral("INSERT INTO ESTADO (CDESTADO, SIGLA) VALUES (31, 'MG')"));
        C().Executa(QStringLiteral("INSERT INTO ESTADO (CDESTADO, SIGLA) VALUES (35, 'SP')"));
        C().Executa(QStringLiteral("INSERT INTO MUNICIPIO (CDMUNICIPIO, NOME, CDESTADO) VALUES (3170107, 'Uberaba', 31)"));
        C().Executa(QStringLiteral("INSERT INTO MUNICIPIO (CDMUNICIPIO, NOME, CDESTADO) VALUES (3550308, 'São Paulo', 35)"));
        // profiles of the fixed persons: 1 inseminator, 2 technician, 3 owner
        for (const auto& [pessoa, perfil] : {std::pair{1, 4}, {2, 5}, {3, 1}})
            C().Executa(QStringLiteral("INSERT INTO PESSOAPERFIL (CDPESSOAPERFIL, CDPESSOA, CDPERFIL) "
                                       "VALUES (GEN_ID(GEN_PESSOAPERFIL, 1), :P, :F)"),
                        {{QStringLiteral("P"), pessoa}, {QStringLiteral("F"), perfil}});
        // One name in capitals and one in mixed case, with "jo" at the start of the first and in
        // the middle of the second, so a single filter text tests both case and position.
        C().Executa(QStringLiteral("UPDATE PESSOA SET NOME = 'JOÃO DA SILVA' WHERE CDPESSOA = 4"));
        C().Executa(QStringLiteral("UPDATE PESSOA SET NOME = 'Maria Joana' WHERE CDPESSOA = 5"));
        // The next key drawn is the one after the restart value, as chaveRepetidaNovaTentativa()
        // shows with 19 and then 20. The first new person therefore gets 301, and a key from 300
        // up marks a person made by the test.
        C().ExecutaDireto(QStringLiteral("ALTER SEQUENCE GEN_PESSOA RESTART WITH 300"));
        // Reads the mandatory fields from this test's own database; nomeObrigatorio() depends on
        // them.
        CarregaMapaCamposObrigatorios(banco->C());
        tela = std::make_unique<TfrmCadastroPessoa>(C(), *geral);
    }
    void cleanup()
    {
        // The screen goes first because it was built on the connection that banco owns.
        tela.reset();
        banco.reset();
    }

    // A person with two profiles and three phones, reopened and changed: a phone
    // emptied and a profile unticked are gone, and the farm link is made once.
    void salvaReabreEAltera()
    {
        // Made before the first click and kept to the end, so the last check of an empty list
        // covers both saves and the reopening between them.
        ServicoMensagensRoteirizado mensagens;
        Mostra();
        NovaPessoa(QStringLiteral("Ana Souza"), {"(34) 3333-1111", "(34) 3333-2222", "(34) 99999-3333"});
        Clica(tela->btnGravar);
        QVERIFY2(mensagens.Avisos().isEmpty(), qPrintable(mensagens.Avisos().join('\n')));
        const int cd = CdPessoa(QStringLiteral("Ana Souza"));
        QVERIFY(cd > 300);  // from GEN_PESSOA
        // The columns come joined by bars: 1 active, though no step ticked it; 0 for an
        // individual; the CPF as bare digits; nothing between two bars for the CNPJ; Uberaba's
        // key; contractor 77; the e-mail.
        QCOMPARE(Linhas(C(), QStringLiteral("SELECT ATIVA, CDTIPOPESSOA, CPF, CNPJ, CDMUNICIPIO, CDCONTRATANTE, EMAIL "
                                            "FROM PESSOA WHERE CDPESSOA = :C"), {{QStringLiteral("C"), cd}}),
                 QStringList{"1|0|52998224725||3170107|77|ana@exemplo.com"});
        QCOMPARE(Perfis(cd), (QStringList{"2", "5"}));
        QCOMPARE(Telefones(cd), (QStringList{"(34) 3333-1111", "(34) 3333-2222", "(34) 99999-3333"}));
        QCOMPARE(Fazendas(cd), QStringList{"7"});

        tela->tabControl->setCurrentWidget(tela->tabListagem);
        AbrePessoa(QStringLiteral("souza"));
        QCOMPARE(tela->edtNome->text(), QStringLiteral("Ana Souza"));
        QCOMPARE(tela->edtCpf->text(), QStringLiteral("529.982.247-25"));
        QCOMPARE(tela->cbbEstado->currentText(), QStringLiteral("MG"));
        QCOMPARE(tela->cbbMunicipio->currentText(), QStringLiteral("Uberaba"));
        QVERIFY(tela->checkImplante->isChecked() && tela->checkTecnico->isChecked());
        QVERIFY(!tela->checkInseminador->isChecked());
        QCOMPARE(tela->edtTelefone2->text(), QStringLiteral("(34) 3333-2222"));
        QVERIFY(!tela->btnGravar->isEnabled());  // loading changes nothing
        Digita(tela->edtTelefone2, QString());
        // The box was loaded ticked, so flipping it takes the technician profile away: rows 2 and
        // 5 become 2 alone.
        Alterna(tela->checkTecnico);
        QVERIFY(tela->btnGravar->isEnabled());
        Clica(tela->btnGravar);
        QCOMPARE(Perfis(cd), QStringList{"2"});
        QCOMPARE(Telefones(cd), (QStringList{"(34) 3333-1111", "(34) 99999-3333"}));
        QCOMPARE(Fazendas(cd), QStringList{"7"});
        // The second save must change the same person; an insert instead would make this count 2.
        QCOMPARE(Conta(C(), QStringLiteral("SELECT COUNT(*) FROM PESSOA WHERE NOME = 'Ana Souza'")), 1);
        QVERIFY(mensagens.Avisos().isEmpty());
    }

    // A statement refused anywhere in the save writes nothing of the person; what the
    // user typed stays, and once corrected everything goes in once.
    void falhaNaGravacaoDesfazTudo()
    {
        // Refuses only the second phone typed below, so the save fails with an acceptable phone
        // ahead of the bad one. The constraint disappears with this test's database.
        C().ExecutaDireto(QStringLiteral("ALTER TABLE PESSOATELEFONE ADD CONSTRAINT CK_TESTE_TELEFONE CHECK (TELEFONE <> '000')"));
        ServicoMensagensRoteirizado mensagens;
        Mostra();
        NovaPessoa(QStringLiteral("Bruno Lima"), {"(11) 1111-1111", "000"});
        Clica(tela->btnGravar);
        QCOMPARE(mensagens.Avisos().size(), 1);
        // The constraint's name in the message proves that the save failed in the database, at the
        // intended place, and not in some earlier check of the screen.
        QVERIFY2(mensagens.Avisos().first().contains(QLatin1String("CK_TESTE_TELEFONE")), qPrintable(mensagens.Avisos().first()));
        // Counting from 300 up leaves out the fixed persons, and on the next line their three
        // profile rows. The phone and farm link tables start empty, so those are counted whole.
        QCOMPARE(Conta(C(), QStringLiteral("SELECT COUNT(*) FROM PESSOA WHERE CDPESSOA >= 300")), 0);
        QCOMPARE(Conta(C(), QStringLiteral("SELECT COUNT(*) FROM PESSOAPERFIL WHERE CDPESSOA >= 300")), 0);
        QCOMPARE(Conta(C(), QStringLiteral("SELECT COUNT(*) FROM PESSOATELEFONE")), 0);
        QCOMPARE(Conta(C(), QStringLiteral("SELECT COUNT(*) FROM PESSOAFAZENDA")), 0);
        QCOMPARE(tela->tabControl->currentWidget(), tela->tabCadastro);
        QCOMPARE(tela->edtNome->text(), QStringLiteral("Bruno Lima"));
        QCOMPARE(tela->edtTelefone2->text(), QStringLiteral("000"));
        QVERIFY(tela->checkImplante->isChecked());

        Digita(tela->edtTelefone2, QStringLiteral("(11) 2222-2222"));
        Clica(tela->btnGravar);
        // Still the one warning of the first try: the corrected save added none.
        QCOMPARE(mensagens.Avisos().size(), 1);
        const int cd = CdPessoa(QStringLiteral("Bruno Lima"));
        // No exact key is expected, because the refused try has already drawn one from the
        // generator.
        QVERIFY(cd >= 300);
        QCOMPARE(Telefones(cd), (QStringList{"(11) 1111-1111", "(11) 2222-2222"}));
        QCOMPARE(Perfis(cd), (QStringList{"2", "5"}));
        QCOMPARE(Fazendas(cd), QStringList{"7"});
    }

    // A key the generator gives twice (it stood behind the persons' rows): the user reads
    // what is repeated, the listing shows no unsaved person with another one's profiles,
    // nothing is written, and the next "Gravar" takes a new key and saves.
    void chaveRepetidaNovaTentativa()
    {
        C().ExecutaDireto(QStringLiteral("ALTER SEQUENCE GEN_PESSOA RESTART WITH 19"));  // next: 20, taken
        // Person 20 becomes an owner, as a trap: if the listing looked up profiles by the refused
        // key, the unsaved row would show as an owner too.
        C().Executa(QStringLiteral("INSERT INTO PESSOAPERFIL (CDPESSOAPERFIL, CDPESSOA, CDPERFIL) "
                                   "VALUES (GEN_ID(GEN_PESSOAPERFIL, 1), 20, 1)"));
        ServicoMensagensRoteirizado mensagens;
        Mostra();
        Filtra();
        // Keys and names before the save; the same list afterwards proves that no person was
        // added, and that person 20 was not renamed.
        const QStringList antes = Linhas(C(), QStringLiteral("SELECT CDPESSOA, NOME FROM PESSOA ORDER BY 1"));
        NovaPessoa(QStringLiteral("Ana Souza"), {"(34) 3333-1111"});
        Clica(tela->btnGravar);
        QCOMPARE(mensagens.Avisos(), QStringList{QStringLiteral("MSG44: Código")});
        QCOMPARE(Linhas(C(), QStringLiteral("SELECT CDPESSOA, NOME FROM PESSOA ORDER BY 1")), antes);
        QCOMPARE(Conta(C(), QStringLiteral("SELECT COUNT(*) FROM PESSOATELEFONE")), 0);
        QCOMPARE(Perfis(20), QStringList{"1"});
        // the record as typed, still a new one, without the refused key
        QCOMPARE(tela->cdsEntrada->Estado(), EstadoConjunto::Insercao);
        // The key must be empty again so that the next save draws a new one; a kept 20 would be
        // refused each time.
        QVERIFY(tela->cdsEntrada->CampoPorNome(QStringLiteral("CDPESSOA")).EhNulo());
        QCOMPARE(tela->tabControl->currentWidget(), tela->tabCadastro);
        QCOMPARE(tela->edtNome->text(), QStringLiteral("Ana Souza"));
        QVERIFY(tela->checkImplante->isChecked());
        QVERIFY(tela->btnGravar->isEnabled());
        // the listing shows the new row as not saved: no profile borrowed from person 20
        const int linha = tela->cdsEntrada->PosicaoAtual();
        QCOMPARE(Celula(tela->gridListagem, linha, "NOME"), QStringLiteral("Ana Souza"));
        // Empty, neither "Sim" nor "Não": a row without a key has no profiles to report yet.
        QCOMPARE(Celula(tela->gridListagem, linha, "PROPRIETARIO"), QString());

        Clica(tela->btnGravar);
        QCOMPARE(mensagens.Avisos().size(), 1);
        const int cd = CdPessoa(QStringLiteral("Ana Souza"));
        // Exact here: the refused try used up 20, so the second draws 21, which no fixed person
        // holds.
        QCOMPARE(cd, 21);
        QCOMPARE(Perfis(cd), (QStringList{"2", "5"}));
        QCOMPARE(Telefones(cd), QStringList{"(34) 3333-1111"});
        QCOMPARE(Perfis(20), QStringList{"1"});
        QCOMPARE(tela->cdsEntrada->Estado(), EstadoConjunto::Navegacao);
        // The row on the screen must carry the key that was written, since a later change has to
        // find that same person.
        QCOMPARE(tela->cdsEntrada->CampoPorNome(QStringLiteral("CDPESSOA")).ComoInteiro(), cd);
    }

    // The name filter is blind to case; ticked profiles list persons having any of them.
    void filtro_data()
    {
        QTest::addColumn<QString>("nome");
        // Holds object names of the filter's check boxes, which filtro() looks up with findChild;
        // a misspelt name finds no box.
        QTest::addColumn<QStringList>("perfis");
        QTest::addColumn<QStringList>("esperados");
        QTest::newRow("nome em minúsculas") << "jo" << QStringList{} << QStringList{"JOÃO DA SILVA", "Maria Joana"};
        // Ticks are joined by "or": person 1 has only the inseminator profile and person 2 only
        // the technician one, so an "and" would list nobody.
        QTest::newRow("dois perfis") << "" << QStringList{"checkTecnicoFiltro", "checkInseminadorFiltro"}
                                     << QStringList{"Pessoa 1", "Pessoa 2"};
        // The name and the profiles are joined by "and": "pessoa" fits many of the fixed names,
        // but only person 3 is an owner.
        QTest::newRow("nome e perfil") << "pessoa" << QStringList{"checkProprietarioFiltro"} << QStringList{"Pessoa 3"};
        // Typed wildcards are characters: "_" finds only a name holding it, "%" none here.
        QTest::newRow("sublinhado digitado") << "_" << QStringList{} << QStringList{"Ana_Paula"};
        QTest::newRow("porcento digitado") << "%" << QStringList{} << QStringList{};
    }
    void filtro()
    {
        QFETCH(QString, nome);
        QFETCH(QStringList, perfis);
        QFETCH(QStringList, esperados);
        // A name holding a wildcard character, for the typed wildcards.
        C().Executa(QStringLiteral("UPDATE PESSOA SET NOME = 'Ana_Paula' WHERE CDPESSOA = 6"));
        ServicoMensagensRoteirizado mensagens;
        Mostra();
        for (const QString& perfil : perfis)
            Alterna(tela->findChild<QCheckBox*>(perfil));
        // Filters last, because the search runs on the button's click and must find the boxes
        // already ticked.
        Filtra(nome);
        QStringList nomes;
        for (int i = 0; i < tela->modeloListagem->rowCount(); ++i)
            nomes << Celula(tela->gridListagem, i, "NOME");
        // The order of the listing is not under test, so names are sorted; the expected lists in
        // filtro_data() must be written in QStringList::sort() order, which is case-sensitive.
        nomes.sort();
        QCOMPARE(nomes, esperados);
        QVERIFY(mensagens.Avisos().isEmpty());
    }

    // The listing shows the profiles as Sim / Não.
    void listagemMostraPerfis()
    {
        Mostra();
        Filtra(QStringLiteral("Pessoa 1"));
        // The text may fit longer names as well, so more than one row is allowed; the next line
        // makes sure that row 0 is the person meant.
        QVERIFY(tela->modeloListagem->rowCount() >= 1);
        QCOMPARE(Celula(tela->gridListagem, 0, "NOME"), QStringLiteral("Pessoa 1"));
        QCOMPARE(Celula(tela->gridListagem, 0, "INSEMINADOR"), QStringLiteral("Sim"));
        QCOMPARE(Celula(tela->gridListagem, 0, "TECNICO"), QStringLiteral("Não"));
        QCOMPARE(Celula(tela->gridListagem, 0, "ATIVA"), QStringLiteral("Sim"));
    }

    // A company shows the CNPJ and the state registration; back to an individual they
    // are emptied at once. An owner's name cannot be changed.
    void documentosPeloTipo()
    {
        // Written straight to the table after the screen was built; this works because
        // AbrePessoa() filters again and so reads the changed row.
        C().Executa(QStringLiteral("UPDATE PESSOA SET CDTIPOPESSOA = 1, CNPJ = '11222333000181', "
                                   "INSCRICAOESTADUAL = '123' WHERE CDPESSOA = 3"));
        Mostra();
        AbrePessoa(QStringLiteral("Pessoa 3"));
        QVERIFY(!tela->edtCpf->isEnabled());
        QVERIFY(tela->edtCnpj->isEnabled());
        QCOMPARE(tela->edtCnpj->text(), QStringLiteral("11.222.333/0001-81"));
        QVERIFY(tela->checkProprietario->isChecked());
        // Person 3 has the owner profile from init(), and that is what locks the name.
        QVERIFY(!tela->edtNome->isEnabled());
        Escolhe(tela->cbbTipoPessoa, QStringLiteral("Pessoa física"));
        QVERIFY(tela->edtCpf->isEnabled());
        QVERIFY(tela->edtCnpj->text().isEmpty());
        QVERIFY(tela->edtInscricaoEstadual->text().isEmpty());
        QVERIFY(tela->btnGravar->isEnabled());
        // saved twice, the owner keeps exactly its one profile row
        ServicoMensagensRoteirizado mensagens;
        Digita(tela->edtCpf, QStringLiteral("52998224725"));
        Clica(tela->btnGravar);
        // A second save on the same open record, now adding profile 5. Had the first save, or this
        // one, written the owner row again, Perfis(3) would read 1, 1, 5.
        Alterna(tela->checkTecnico);
        Clica(tela->btnGravar);
        QCOMPARE(mensagens.Textos(), QStringList());
        QCOMPARE(Perfis(3), (QStringList{"1", "5"}));
        // In SQL a NULL joined with || makes the whole text NULL. The CNPJ may be empty, so it is
        // wrapped in COALESCE; a missing CPF is not, and would fail the comparison.
        QCOMPARE(Valor(C(), QStringLiteral("SELECT CDTIPOPESSOA || '|' || CPF || '|' || COALESCE(CNPJ, '') "
                                           "FROM PESSOA WHERE CDPESSOA = 3")).toString(),
                 QStringLiteral("0|52998224725|"));
    }

    // The farm's mandatory fields apply: a person needs a name.
    void nomeObrigatorio()
    {
        ServicoMensagensRoteirizado mensagens;
        Mostra();
        Clica(tela->btnIncluir);
        // Something is typed so that the record has a change to save, and so that the test can see
        // it survive the refusal.
        Digita(tela->edtEmail, QStringLiteral("sem@nome.com"));
        Clica(tela->btnGravar);
        QCOMPARE(mensagens.Textos(), QStringList{"O campo Nome é obrigatório."});
        // The 20 fixed persons and no more.
        QCOMPARE(Conta(C(), QStringLiteral("SELECT COUNT(*) FROM PESSOA")), 20);
        QCOMPARE(tela->edtEmail->text(), QStringLiteral("sem@nome.com"));
    }

    // Deletion has two barriers: on the listing the click is answered with a refusal, and on the
    // record page the button itself is disabled for an inseminator. The technician is opened as a
    // contrast, so the disabled button can be put down to the profile.
    void exclusaoRecusada()
    {
        ServicoMensagensRoteirizado mensagens;
        Mostra();
        Filtra(QStringLiteral("Pessoa 2"));
        ClicaCelula(tela->gridListagem, 0, QLatin1String(TfrmPadraoCadastroCompleto::CampoMarcacao));
        Clica(tela->btnExcluir);
        // The whole list is compared, so no other message may come with the refusal; the \r
        // between the sentences is part of the expected text.
        QCOMPARE(mensagens.Textos(), QStringList{"Exclusão não permitida.\rA exclusão de pessoas só pode ser realizada no sistema web."});
        QCOMPARE(Conta(C(), QStringLiteral("SELECT COUNT(*) FROM PESSOA WHERE CDPESSOA = 2")), 1);

        // on the record page "Excluir" is not even offered for an inseminator
        C().Executa(QStringLiteral("UPDATE PESSOA SET NOME = 'Ivo Inseminador' WHERE CDPESSOA = 1"));
        // Both persons are renamed because AbrePessoa() accepts only a filter text that matches
        // one row.
        C().Executa(QStringLiteral("UPDATE PESSOA SET NOME = 'Tiago Tecnico' WHERE CDPESSOA = 2"));
        tela->tabControl->setCurrentWidget(tela->tabListagem);
        AbrePessoa(QStringLiteral("Tiago"));
        QVERIFY(tela->btnExcluir->isEnabled());
        tela->tabControl->setCurrentWidget(tela->tabListagem);
        AbrePessoa(QStringLiteral("Ivo"));
        QVERIFY(tela->checkInseminador->isChecked());
        QVERIFY(!tela->btnExcluir->isEnabled());
    }

    // From a person combo of another screen: the new person comes back into the combo,
    // chosen, linked to the farm. The inseminator combos pass a parameter list, and the
    // person then starts as an inseminator.
    void popupDoInseminador_data()
    {
        QTest::addColumn<bool>("inseminador");
        QTest::newRow("inseminador") << true;
        QTest::newRow("responsavel") << false;
    }
    void popupDoInseminador()
    {
        QFETCH(bool, inseminador);
        // The combo knows the screen only by the class name given as text below, so the register
        // must be enrolled before Inclui() asks for it.
        RegistraCadastros();
        ServicoMensagensRoteirizado mensagens;
        TelaComInclusao lote(C(), QStringLiteral("SELECT CDPESSOA, NOME FROM PESSOA ORDER BY NOME"),
                             QStringLiteral("CDPESSOA"), QStringLiteral("NOME"), QStringLiteral("TfrmCadastroPessoa"));
        // The list passed is empty: that it was passed at all is what makes the new person an
        // inseminator, not anything in it.
        if (inseminador)
            lote.PassaParametros({});
        const int antes = lote.combo->ComboEditavel->count();
        // The registry makes the screen with the program's connections.
        Conexao* anterior = ConexaoGeral;
        // A program-wide pointer, lent to the test's general database while the popup is open and
        // put back after Inclui(). A failed check inside the lambda returns from the lambda only,
        // so the restoring line is still reached.
        ConexaoGeral = geral.get();
        lote.Inclui([inseminador](QDialog* tela) {
            auto* popup = qobject_cast<TfrmCadastroPessoa*>(tela);
            QVERIFY(popup);
            QCOMPARE(popup->tabControl->currentWidget(), popup->tabCadastro);
            QCOMPARE(popup->checkInseminador->isChecked(), inseminador);
            QCOMPARE(popup->btnGravar->text(), QStringLiteral("Gravar (F12)"));
            Digita(popup->edtNome, QStringLiteral("Carlos Inseminador"));
            // Saves by the shortcut that the button's text announces, with only the name typed.
            QTest::keyClick(popup, Qt::Key_F12);
        });
        ConexaoGeral = anterior;
        QCOMPARE(mensagens.Textos(), QStringList());
        const int cd = CdPessoa(QStringLiteral("Carlos Inseminador"));
        QVERIFY(cd > 0);
        QCOMPARE(lote.TextoEscolhido(), QStringLiteral("Carlos Inseminador"));
        QCOMPARE(lote.ChaveEscolhida(), QString::number(cd));
        QCOMPARE(lote.combo->ComboEditavel->count(), antes + 1);
        // Without the parameter list the person is saved with no profile at all.
        QCOMPARE(Perfis(cd), inseminador ? QStringList{"4"} : QStringList());
        QCOMPARE(Fazendas(cd), QStringList{"7"});
    }

    // Takes pictures for a person to look at: the checks cover the opening of the record and the
    // writing of the files, not what the images show. The program's look is applied before the
    // screen is shown, so that the pictures have it.
    void retratos()
    {
        InicializaRecursosInterface();
        AplicaAparenciaPrograma();
        Mostra();
        Filtra();
        QVERIFY(tela->grab().save(PastaRetratos() + "/pessoa_lista.png"));
        AbrePessoa(QStringLiteral("Maria"));
        QVERIFY(tela->grab().save(PastaRetratos() + "/pessoa_registro.png"));
        // The style sheet belongs to the application, not to this screen, so it would outlive the
        // test if left set.
        qApp->setStyleSheet(QString());
    }
};

// Supplies main() and runs the private slots. The class with Q_OBJECT is declared in a .cpp, so
// the .moc include that follows is needed to bring in its meta-object code.
QTEST_MAIN(tst_TfrmCadastroPessoa)
#include "tst_TfrmCadastroPessoa.moc"
