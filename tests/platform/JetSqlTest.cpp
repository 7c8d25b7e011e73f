/*
 * Runs Jet SQL statements through platform::translateJet and compares the full result with the
 * SQLite text expected. The cases form one parameterised test, so each pair of strings passes or
 * fails by itself. The match is exact down to the blanks: a word that is dropped leaves the spaces
 * around it, as in "Select   *". No database is opened.
 */
#include "platform/JetSql.h"

#include <gtest/gtest.h>

using platform::translateJet;

struct TranslationCase {
    const char* jet;
    const char* sqlite;
};

class JetTranslation : public ::testing::TestWithParam<TranslationCase> {};

TEST_P(JetTranslation, RewritesOnlyOutsideLiterals) {
    // toStdString gives UTF-8 and makes this a comparison of contents; two char pointers would be
    // compared by address.
    EXPECT_EQ(translateJet(QString::fromUtf8(GetParam().jet)).toStdString(), GetParam().sqlite);
}

// The joining operator & binds more weakly than +, so a+b & c wraps a+b as one operand. Operands
// that are not literals go through jet_str, and the joined text gets COLLATE NOCASE. Left becomes
// jet_left before a bracket but stays a keyword in left join. Top 1 moves to the end as LIMIT 1.
INSTANTIATE_TEST_SUITE_P(
    Forms, JetTranslation,
    ::testing::Values(
        TranslationCase{"select * from t where d between #2026/12/01# and #2026/12/31#",
                        "select * from t where d between '2026-12-01' and '2026-12-31'"},
        TranslationCase{"select * from t where d=#12/17/2026#", "select * from t where d='2026-12-17'"},
        TranslationCase{"select * from t where mName & ''='abc'",
                        "select * from t where (jet_str(mName) || '') COLLATE NOCASE='abc'"},
        TranslationCase{"select 'a' & b & 'c' as x from t",
                        "select ('a' || jet_str(b) || 'c') COLLATE NOCASE as x from t"},
        TranslationCase{"select a+b & c from t", "select (jet_str(a+b) || jet_str(c)) COLLATE NOCASE from t"},
        TranslationCase{"select Left(a & b, 2) from t",
                        "select jet_left((jet_str(a) || jet_str(b)) COLLATE NOCASE, 2) from t"},
        TranslationCase{"update t set isIn=True where x=False", "update t set isIn=-1 where x=0"},
        TranslationCase{"select * from t where IsNull(a) and Right(b,2)='01'",
                        "select * from t where jet_isnull(a) and jet_right(b,2)='01'"},
        TranslationCase{"select IIf(a>0,1,2), Year(d), Month(d) from t",
                        "select jet_iif(a>0,1,2), jet_year(d), jet_month(d) from t"},
        TranslationCase{"select * from t where s='a & b #2026/1/1# True \"q\"'",
                        "select * from t where s='a & b #2026/1/1# True \"q\"'"},
        TranslationCase{"select * from t where s='O''Brien & co'",
                        "select * from t where s='O''Brien & co'"},
        TranslationCase{"select * from t where s=\"it's\"", "select * from t where s='it''s'"},
        TranslationCase{"Delete * From t where a=1", "Delete  From t where a=1"},
        TranslationCase{"Select Top 1 * from t order by a", "Select   * from t order by a LIMIT 1"},
        TranslationCase{"select a Mod 2 from t", "select a % 2 from t"},
        TranslationCase{"select * from t left join u on t.a=u.b", "select * from t left join u on t.a=u.b"},
        TranslationCase{"select t.a & '' from t", "select (jet_str(t.a) || '') COLLATE NOCASE from t"}));
