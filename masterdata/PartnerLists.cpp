#include "masterdata/PartnerLists.h"

namespace masterdata {

const PartnerKind& Customers() {
    static const PartnerKind kind{
        "FrmBGuest",
        "客户管理",
        "BS_Customer",
        "客户资料",
        "ID,序号,客户编码,客户名称,所属地区,所属行业,联系人,电话-1,电话-2,手机,传真,E-Mail,客户地址,邮政编码,"
        "网址,税号,法人名称,开户银行,开户名,银行账号,所属业务员,信用等级,信用额度,帐龄额度,信用天数",
        "ID,,CusCode,CusName,AreaCode,TradeCode,ContactPerson,Tel1,Tel2,Mobile,Fax,EMail,Address,PostCode,"
        "WorkNet,TaxCode,FictPerson,Bank,AccountName,BankAccount,Personcode,CreditGrade,CreditMoney,"
        "CreditageMoney,CreditDate",
        "n,,c,c,c,c,c,c,c,c,c,c,c,c,c,c,c,c,c,c,c,c,n,n,n",
        {{"CusCode", "客户编号:"}, {"CusName", "客户名称:"}, {"AreaCode", "所属地区:"}, {"TradeCode", "所属行业:"}},
        {{"CusCode", "客户编号:"}, {"CusName", "客户名称:"}},
    };
    return kind;
}

const PartnerKind& Suppliers() {
    static const PartnerKind kind{
        "FrmBSupplier",
        "供应商资料",
        "BS_Supplier",
        "供应商资料",
        "ID,序号,供应商编码,供应商简称,供应商全称,所属地区,所属行业,联系人,电话-1,电话-2,手机,传真,E-Mail,"
        "供应商地址,邮政编码,网址,税号,法人名称,开户银行,开户名,银行账号,信用等级,信用信息",
        "ID,,spCode,spforShort,spName,AreaCode,TradeCode,ContractPerson,Tel1,Tel2,Mobile,Fax,EMail,Address,"
        "PostCode,WorkNet,Taxpayer,FictPerson,Bank,AccountName,BankAccount,CreditGrade,CreditInfo",
        "n,,c,c,c,c,c,c,c,c,c,c,c,c,c,c,c,c,c,c,c,c,c",
        {},
        {{"spCode", "供应商编号:"}, {"spForShort", "供应商简称:"}},
    };
    return kind;
}

QString PartnerListSql(const PartnerKind& kind, const QString& condition) {
    QString sql = QStringLiteral("Select * from %1 ").arg(QLatin1String(kind.table));
    if (!condition.isEmpty()) sql += QStringLiteral(" Where ") + condition;
    return sql;
}

QString PartnerTreeSql(const PartnerKind& kind) {
    return QStringLiteral("Select Distinct Tradecode,AreaCode From %1  Order by Tradecode,areacode")
        .arg(QLatin1String(kind.table));
}

framework::ImportRowCheck PartnerImportCheck(const PartnerKind& kind) {
    return framework::RequiredAndRepeatCheck(QLatin1String(kind.table), kind.required, kind.repeat);
}

}  // namespace masterdata
