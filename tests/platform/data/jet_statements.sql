-- case: company presets row read when the main window opens
Select * from sysSet

-- case: fabric records kept open for the document line drop-downs
Select * from BS_Material Order BY mSort,mName,mSpec

-- case: base codes of kind unit for the fabric dialog
Select Distinct Item1 From BS_Base Where cType='计量单位' Order by Item1

-- case: base codes of kind deliverer for the delivery header
Select Distinct Item1 From BS_Base Where cType='送货人' Order by Item1

-- case: base codes of kind department for the user dialog
Select Distinct Item1 From BS_Base Where cType='公司部门' Order by Item1

-- case: base codes of kind region for the customer dialog (Order By spelling)
Select Distinct Item1 From BS_Base Where cType='国家地区' Order By Item1

-- case: base codes of kind region for the supplier dialog (Order by spelling)
Select Distinct Item1 From BS_Base Where cType='国家地区' Order by Item1

-- case: base codes of kind trade for the supplier dialog
Select Distinct Item1 From BS_Base Where cType='行业信息' Order by Item1

-- case: base codes of kind category for the fabric dialog
Select Distinct Item1 From BS_Base Where cType='类型' Order by Item1

-- case: base codes of kind 规格 (fabric size) for the fabric dialog
Select Distinct Item1 From BS_Base Where cType='规格' Order by Item1

-- case: base codes of kind sub-category for the fabric dialog
Select Distinct Item1 From BS_Base Where cType='次分类别' Order by Item1

-- case: handler list of payments and receipts, lower-case keywords and no Distinct
Select item1 From BS_Base where cType='财务经办人' order by item1

-- case: list rows of a bound drop-down box before a typed value is added
Select * from BS_Base Where cType='送货人'

-- case: all base codes of the base-code form
Select * from BS_Base Order By cType,Item1

-- case: base-code kinds of the base-code form
Select * from BaseType Where FrmTable='FrmBase' Order By Row

-- case: kind list of the base-code dialog
Select cType From BaseType Where FrmTable='FrmBase' Order By Row

-- case: empty recordset of the base-code dialog, mixed-case table name and trailing blank
Select * from Bs_Base where id=0 

-- case: base-code kind row read to enable the second value box
Select * from BaseType Where cType='计量单位'

-- case: menu rows for the grid rights set-up
Select * from sysMenu Order by Row

-- case: menu rows for the main window rights, lower-case order
Select * from sysMenu order by Row

-- case: system values checked for the closed initial stock
Select * from SysDBSet

-- case: navigation pane menu rows, null-safe name greater than empty text
Select * from sysMenu where NavHidden=0 and menuname & '' >'' Order By Row

-- case: shortcut organiser and rights editor menu rows, null-safe name not empty
Select * from sysMenu where NavHidden=0 and menuname & ''<>'' Order By Row

-- case: login name list with an alias and two blanks before Order
Select UserName as LoginUser From RsUser  Order by username

-- case: login user recordset
Select * from RsUser Order by UserNo

-- case: users dialog recordset
Select * from RsUser Order by UserBm,UserNo

-- case: logo row of the company presets dialog, trailing blank
Select * from SysLogoImage 

-- case: closing the initial stock: system value set
Update SysDBSet set svalue='1' where sysKey='SHInit'

-- case: closing the initial stock: menu row hidden with Jet True -1, two blanks before where
Update SysMenu Set navhidden=-1  where menuName='m5s1'

-- case: make sure a fabric has its picture row
Select * from BS_MaterialImage Where RsID=12

-- case: read a fabric picture into a file
SELECT Img FROM BS_MaterialImage WHERE RsID=12

-- case: read the company logo, no condition
SELECT LogoImage FROM SysLogoImage

-- case: open a fabric picture row for writing with its key
SELECT Img,id FROM BS_MaterialImage WHERE Rsid=12

-- case: open the logo row for writing with its key
SELECT LogoImage,id FROM SysLogoImage

-- case: clear a picture column
UPDATE BS_MaterialImage SET Img = NULL WHERE RsID=12

-- case: customer list without condition, trailing blank
Select * from BS_Customer 

-- case: supplier list without condition, trailing blank
Select * from BS_Supplier 

-- case: customer tree of trades and areas, two blanks before Order
Select Distinct Tradecode,AreaCode From BS_Customer  Order by Tradecode,areacode

-- case: supplier tree of trades and areas
Select Distinct Tradecode,AreaCode From BS_Supplier  Order by Tradecode,areacode

-- case: customer list of a trade node
Select * from BS_Customer  Where Tradecode='纺织'

-- case: customer list of an area node with the null-safe parent test
Select * from BS_Customer  Where AreaCode='华东' and Tradecode & "" ='纺织'

-- case: supplier list of an area node whose value holds a quote
Select * from BS_Supplier  Where AreaCode='O''Brien' and Tradecode & "" ='进口'

-- case: customer find: two like conditions and one equality
Select * from BS_Customer  Where CusCode like '%C00%' and CusName like '%张三%' and CreditGrade = 'A'

-- case: supplier find on the full name with a doubled quote
Select * from BS_Supplier  Where spName like '%O''Brien%'

-- case: empty recordset of the customer dialog
Select * from BS_Customer where id=0

-- case: empty recordset of the supplier dialog
Select * from BS_Supplier where id=0

-- case: trade list of the customer dialog
Select Distinct TradeCode From BS_Customer Order By TradeCode

-- case: area list of the customer find dialog
Select Distinct Areacode From BS_Customer Order by Areacode

-- case: trade list of the supplier find dialog
Select Distinct TradeCode From BS_Supplier Order by TradeCode

-- case: area list of the supplier find dialog
Select Distinct areaCode From BS_Supplier Order by areaCode

-- case: customer tree search box, upper-cased table and order tail
Select Tradecode,AreaCode from BS_CUSTOMER where (Tradecode like '%纺%' or AreaCode like '%纺%') ORDER BY TRADECODE,AREACODE

-- case: fabric list without condition, trailing blank
Select * from BS_Material 

-- case: fabric tree of category and sub-category
Select Distinct mSort,mSort2 From BS_Material  Order by mSort,mSort2

-- case: fabric list of a sub-category node
Select * from BS_Material  Where mSort2='针织' and mSort & "" ='面料'

-- case: fabric find with a doubled quote in the name
Select * from BS_Material  Where mSort like '%面料%' and mName like '%O''Brien%'

-- case: empty recordset of the fabric dialog
Select * from BS_Material where id=0

-- case: category list of the fabric find dialog
Select Distinct mSort From BS_Material Order by mSort

-- case: material multi-select search
Select id,mName,mSpec,Unit from BS_Material  Where mName like '%棉%' Order by mName,mSpec,Unit

-- case: material multi-select search by spec
Select id,mName,mSpec,Unit from BS_Material  Where mName like '%棉%' and mSpec like '%40S%' Order by mName,mSpec,Unit

-- case: two-level tree fill, second level
Select Distinct mSort2,mSort from BS_Material order by mSort2

-- case: delivery tree of year, month and customer, trailing blank
Select YDSort,MDSort,Customer From OUT_Stock 

-- case: purchase tree of year, month and supplier, trailing blank
Select YDSort,MDSort,Supplier From IN_Stock 

-- case: customer names of the delivery header
Select CusName from BS_Customer order by CusName

-- case: supplier names of the purchase header
Select SpName From BS_Supplier order by SpName

-- case: delivery list at form load
Select * from OUT_Stock  Where id=0

-- case: delivery list of the root node
Select * from OUT_Stock 

-- case: delivery list of a customer node with null-safe month and year
Select * from OUT_Stock  Where Customer='张三' and MDSort & "" ='06' and YDSort & "" ='2026'

-- case: purchase list of a supplier node whose name holds a quote
Select * from IN_Stock  Where Supplier='O''Brien' and MDSort & "" ='6' and YDSort & "" ='2026'

-- case: purchase list of a month node
Select * from IN_Stock  Where MDSort='12' and YDSort & "" ='2026'

-- case: purchase find: number like, making date from and state
Select * from IN_Stock  Where mPNo like '%RK1206%' and MakeDate >= #2012/06/01# and mState = 'AO'

-- case: purchase find with an audit date range
Select * from IN_Stock  Where mPNo like '%RK261217%' and Supplier like '%张三%' and AuditingDate >= #2026/12/01# and AuditingDate <= #2026/12/31# and mState = 'IN'

-- case: delivery find with a doubled quote and two date ranges
Select * from OUT_Stock  Where mPNo like '%TK2612%' and Customer like '%O''Brien%' and OutMan like '%李四%' and MakeDate >= #2026/12/01# and MakeDate <= #2026/12/31# and OutDate >= #2026/12/01# and mState = 'IN'

-- case: supplier list of the purchase find dialog
Select distinct Supplier From IN_Stock Order by Supplier

-- case: delivery tree search box, no tail
Select YDSort,MDSort,Customer from OUT_STOCK where (YDSort like '%2026%' or MDSort like '%2026%' or Customer like '%2026%') 

-- case: empty delivery lines
Select * from OUT_StockMx Where id=0

-- case: delivery lines of a document
Select * from OUT_StockMx Where RsID=12

-- case: empty purchase lines
Select * from IN_StockMx Where id=0

-- case: purchase lines of a document
Select * from IN_StockMx Where RsID=12

-- case: delete the lines of a delivery
Delete From OUT_StockMx Where RsID=12

-- case: delete the lines of a purchase
Delete From IN_StockMx Where RsID=12

-- case: delivery note fine-code rows
Select * from VI_OutStockMxSM where RsID=12 Order By ID,mName,mSpec,mColor

-- case: stock rows behind the delivery line drop-downs
Select * from SH_Stock Order by mName,mSpec,mColor

-- case: delivery stock pick list, merged stock with colour
Select id,mName,mSpec,mWide,MDNo,CFNo,mColor,GHNo,Unit,mNum,Price From SH_Stock  order by mName,mSpec,mColor

-- case: delivery stock pick list, fine-code stock with colour, three blanks before order
Select id,mName,mSpec,mWide,MDNo,CFNo,mColor,GHNo,SMNum,nNum,Unit,mNum,Price From SH_Stock   order by mName,mSpec,mColor

-- case: delivery stock pick list, merged stock without colour
Select id,mName,mSpec,mWide,MDNo,CFNo,Unit,mNum,Price From SH_Stock  order by mName,mSpec,mColor

-- case: delivery stock pick list, fine-code stock without colour
Select id,mName,mSpec,mWide,MDNo,CFNo,SMNum,nNum,Unit,mNum,Price From SH_Stock   order by mName,mSpec,mColor

-- case: picked stock rows appended as delivery lines
Select ID as skID,mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo,Unit,InUnit,Price as inPrice From SH_Stock where id in (12,15)

-- case: one picked stock row appended as a delivery line
Select ID as skID,mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo,Unit,InUnit,Price as inPrice From SH_Stock where id in (21)

-- case: zero-row clean-up of the stock ledger
Delete From SH_Stock where mNum=0

-- case: stock tree of category and fabric name
Select Distinct mSort,mName from SH_Stock Order by mSort,mName

-- case: fabric name list of the stock find dialog
Select Distinct mName From SH_Stock Order by mName

-- case: stock tree search box with a doubled quote
Select mSort,mName from SH_STOCK where (mSort like '%O''Brien%' or mName like '%O''Brien%') ORDER BY MSORT,MNAME

-- case: stock-check tree of year and month
Select YDSort,MDSort From SH_Check order by YDSort,MDSort

-- case: stock-check pick list, fine-code stock with colour
Select id,mName,mSpec,mWide,MDNo,CFNo,mColor,GHNo,SMNum,nNum,Unit,mNum,Price From SH_Stock order by mName,mSpec,mColor,mWide,MDNo,CFNo

-- case: stock-check pick list, merged stock with colour
Select id,mName,mSpec,mWide,MDNo,CFNo,mColor,GHNo,Unit,mNum,Price From SH_Stock order by mName,mSpec,mColor,mWide,MDNo,CFNo

-- case: stock-check pick list, fine-code stock without colour
Select id,mName,mSpec,mWide,MDNo,CFNo,SMNum,nNum,Unit,mNum,Price From SH_Stock order by mName,mSpec,mColor,mWide,MDNo,CFNo

-- case: stock-check pick list, merged stock without colour
Select id,mName,mSpec,mWide,MDNo,CFNo,Unit,mNum,Price From SH_Stock order by mName,mSpec,mColor,mWide,MDNo,CFNo

-- case: picked stock rows appended as stock-check lines, fine-code stock
Select id as shID,mName,mSpec,mColor,Unit,InUnit,Price as RPrice,Price as CPrice,mWide,MDNo,CFNo,GHNo,SMNum as RSMNum,nNum as RnNum,mNum as RmNum,SMNum as CSMNum From SH_Stock where id in (12,15)

-- case: picked stock rows appended as stock-check lines, merged stock
Select id as shID,mName,mSpec,mColor,Unit,InUnit,Price as RPrice,Price as CPrice,mWide,MDNo,CFNo,GHNo,mNum as RmNum,SMNum as CSMNum From SH_Stock where id in (12,15)

-- case: delete the lines of a stock check
Delete From SH_CheckMx Where RsID=3

-- case: payment tree of year, month, supplier and number
Select Distinct YDSort,MDSort,Supplier,PayCode From MM_PayAccount Order by YDSort,MDSort,Supplier,PayCode

-- case: receipt tree of year, month, customer and number
Select Distinct YDSort,MDSort,CusName,RecCode From MM_RecAccount Order by YDSort,MDSort,CusName,RecCode

-- case: payment list at form load
Select * from MM_PayAccount  Where id=0

-- case: payment list of the root node
Select * from MM_PayAccount 

-- case: payment list of a number node with null-safe ancestors and a doubled quote
Select * from MM_PayAccount  Where PayCode='MD261201001' and Supplier & "" ='O''Brien' and MDSort & "" ='2026-12' and YDSort & "" ='2026'

-- case: receipt list of a customer node
Select * from MM_RecAccount  Where CusName='张三' and MDSort & "" ='2026-12' and YDSort & "" ='2026'

-- case: payment find: date range and state
Select * from MM_PayAccount  Where PayDate >= #2012/06/01# and PayDate <= #2012/06/30# and mState = 'AO'

-- case: receipt find: number, customer with a doubled quote and record number
Select * from MM_RecAccount  Where RecCode like '%MR2612%' and CusName like '%O''Brien%' and ID = 7

-- case: empty payment lines
Select * from MM_PayAccountMx Where id=0

-- case: payment lines of a document
Select * from MM_PayAccountMx Where RsID=5 order by mPNo

-- case: empty receipt lines
Select * from MM_RecAccountMx Where id=0

-- case: receipt lines of a document
Select * from MM_RecAccountMx Where RsID=6 order by mPNo

-- case: payment number counter of the day
Select Max(Right(PayCode,3)) From MM_PayAccount Where MakeDate=#2026/12/17#

-- case: receipt number counter of the day
Select Max(Right(RecCode,3)) From MM_RecAccount Where MakeDate=#2026/12/17#

-- case: picked purchase documents appended as payment lines
Select id as inSKID,mPNo,(mTotal-mPaySum-mConvertSum) as TotalSum from IN_Stock where id in (12,15)

-- case: picked delivery documents appended as receipt lines, two blanks before id
Select id as OutID,mPNo,ApplyDate as OutDate,(mTotal-mRecSum-mConvertSum) as TotalSum From Out_Stock Where  id in (21,22)

-- case: delete the lines of a payment
Delete From MM_PayAccountMx Where RsID=5

-- case: delete the lines of a receipt
Delete From MM_RecAccountMx Where RsID=6

-- case: payment audit adds paid amount and discount to a purchase
Update IN_Stock set mPaySum=mPaySum+500.5,mConvertSum=mConvertSum+20 where id=12

-- case: payment un-audit subtracts paid amount and discount from a purchase
Update IN_Stock set mPaySum=mPaySum-500.5,mConvertSum=mConvertSum-20 where id=12

-- case: receipt audit adds received amount and allowance to a delivery
Update Out_Stock set mRecSum=mRecSum+300,mConvertSum=mConvertSum+0.25 where id=21

-- case: receipt un-audit subtracts received amount and allowance from a delivery
Update Out_Stock set mRecSum=mRecSum-300,mConvertSum=mConvertSum-0.25 where id=21

-- case: payment audit of a line with a negative paid amount
Update IN_Stock set mPaySum=mPaySum+-50,mConvertSum=mConvertSum+0 where id=12

-- case: payment un-audit of a line with a negative paid amount, two minus signs in a row
Update IN_Stock set mPaySum=mPaySum--50,mConvertSum=mConvertSum-0 where id=12

-- case: settled purchase sums read for its new state
Select ID,mTotal,mPaySum,mConvertSum from IN_Stock where id=12

-- case: settled delivery sums read for its new state
Select ID,mTotal,mRecSum,mConvertSum from Out_Stock where id=21

-- case: settled purchase becomes partly paid
Update IN_Stock set mState='DO' where id=12

-- case: settled purchase becomes fully paid
Update IN_Stock set mState='KO' where id=12

-- case: settled delivery returns to audited
Update Out_Stock set mState='AO' where id=21

-- case: suppliers with open purchases for a new payment
Select Distinct Supplier from IN_Stock where mState in ('AO','DO') Order By Supplier

-- case: customers with open deliveries for a new receipt
Select Distinct Customer from OUT_Stock where mState in ('AO','DO') Order By Customer

-- case: supplier list of the payment find dialog, lower-case keywords
select distinct Supplier from MM_PayAccount order by Supplier

-- case: payment tree search box with its order tail
Select YDSort,MDSort,Supplier,PayCode from MM_PAYACCOUNT where (YDSort like '%ABC%' or MDSort like '%ABC%' or Supplier like '%ABC%' or PayCode like '%ABC%') ORDER BY YDSORT,MDSORT,SUPPLIER,PAYCODE

-- case: party list of the payables report
Select Distinct Supplier From MM_PayAccount Where mState='AO'  Order by Supplier

-- case: party list of the receivables report
Select Distinct CusName From MM_RecAccount Where mState='AO'  Order by CusName

-- case: payables report: settlement lines of a period
Select *,mTotalSum-(ConvertSum+RealSum) as mNotPay from VI_PayReport  Where  ApplyDate>=#2026/12/01# and ApplyDate<=#2026/12/31# order by Supplier,PayCode,PayDate

-- case: payables report: settlement lines of one supplier with a doubled quote
Select *,mTotalSum-(ConvertSum+RealSum) as mNotPay from VI_PayReport  Where  ApplyDate>=#2026/12/01# and ApplyDate<=#2026/12/31# and Supplier='O''Brien' order by Supplier,PayCode,PayDate

-- case: receivables report: settlement lines of one customer
Select *,(mTotalSum-ConvertSum-RealSum) as mNotRec from VI_RecReport  Where  ApplyDate>=#2026/12/01# and ApplyDate<=#2026/12/31# and CusName='张三' order by CusName,RecCode,RecDate

-- case: payables report: purchases still owed
Select Supplier,mPNo,MakeDate,MakeMan,AuditingDate,AuditingMan,mTotal,mConvertSum,mPaySum,mTotal-(mConvertSum+mPaySum) as mNotPay from IN_Stock Where mTotal-(mConvertSum+mPaySum)>0  and  AuditingDate>=#2026/12/01# and AuditingDate<=#2026/12/31# order by Supplier,mPNo,AuditingDate

-- case: receivables report: deliveries still owed by one customer
Select Customer,mPNo,MakeDate,MakeMan,ApplyDate,ApplyMan,mTotal,mConvertSum,mRecSum,mTotal-(mConvertSum+mRecSum) as mNotRec from Out_Stock Where mTotal-(mConvertSum+mRecSum)>0  and  ApplyDate>=#2026/12/01# and ApplyDate<=#2026/12/31# and Customer='张三' order by Customer,mPNo,ApplyDate

-- case: party list of the purchase reports
Select Distinct Supplier From IN_Stock Where mState='AO'  Order by Supplier

-- case: party list of the delivery and profit reports
Select Distinct Customer From OUT_Stock Where mState='AO'  Order by Customer

-- case: purchase report: document lines joined to their headers
Select M.mPNo,M.Supplier,M.MakeDate,M.MakeMan,M.AuditingDate,M.AuditingMan,mName,mSpec,mColor,Mx.mWide,Mx.MDNo,Mx.CFNo,Mx.GHNo,Unit,Mx.TotalSM,Mx.mNum,Mx.inNum,InUnit,Price,Mx.mSum from IN_Stock as M,IN_StockMx as Mx where M.ID=Mx.RsID  and AuditingDate>=#2026/12/01# and AuditingDate<=#2026/12/31# order by Supplier,mName,mSpec,mColor

-- case: purchase report: document lines of one supplier
Select M.mPNo,M.Supplier,M.MakeDate,M.MakeMan,M.AuditingDate,M.AuditingMan,mName,mSpec,mColor,Mx.mWide,Mx.MDNo,Mx.CFNo,Mx.GHNo,Unit,Mx.TotalSM,Mx.mNum,Mx.inNum,InUnit,Price,Mx.mSum from IN_Stock as M,IN_StockMx as Mx where M.ID=Mx.RsID  and AuditingDate>=#2026/12/01# and AuditingDate<=#2026/12/31# and Supplier='ABC' order by Supplier,mName,mSpec,mColor

-- case: purchase report: fine-code rows with a computed amount
Select *,(SMWSum*Price) as mSum from INDReport  Where  AuditingDate>=#2026/12/01# and AuditingDate<=#2026/12/31# order by Supplier,mName,mSpec,mColor

-- case: purchase report: totals per product variant and roll length
Select mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo,SMNum,Sum(nNum) as nNum,Unit,sum(mNum) as mNum,InUnit,Sum(InNum) as InNum,sum(mSum) as mSum from INDReport  Where  AuditingDate>=#2026/12/01# and AuditingDate<=#2026/12/31# group by mName,mSpec,mColor,Unit,InUnit,mWide,MDNo,CFNo,GHNo,SMNum order by mName,mSpec,mColor

-- case: purchase report: totals per supplier
Select Supplier,sum(mNum) as mNum,Sum(InNum) as InNum,sum(mSum) as mSum from INDReport  Where  AuditingDate>=#2026/12/01# and AuditingDate<=#2026/12/31# group by Supplier order by Supplier

-- case: purchase report: totals per supplier and product variant, one supplier with a doubled quote
Select Supplier,mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo,SMNum,Sum(nNum) as nNum,Unit,sum(mNum) as mNum,InUnit,Sum(inNum) as InNum,sum(mSum) as mSum from INDReport  Where  AuditingDate>=#2026/12/01# and AuditingDate<=#2026/12/31# and Supplier='O''Brien' group by Supplier,mName,mSpec,mColor,Unit,InUnit,mWide,MDNo,CFNo,GHNo,SMNum order by Supplier,mName,mSpec,mColor

-- case: delivery report: document lines joined to their headers
Select M.mPNo,M.Customer,M.MakeDate,M.MakeMan,M.OutDate,M.OutMan,mName,mSpec,mColor,Mx.mWide,Mx.MDNo,Mx.CFNo,Mx.GHNo,Unit,Mx.TotalSM,Mx.mNum,Mx.OutNum,InUnit,Price,Mx.mSum from OUT_Stock as M,OUT_StockMx as Mx where M.ID=Mx.RsID  and OutDate>=#2026/12/01# and OutDate<=#2026/12/31# order by Customer,mName,mSpec,mColor

-- case: delivery report: fine-code rows with a computed amount
Select *,(SmWSum*Price) as mSum from OUTReport  Where  OutDate>=#2026/12/01# and OutDate<=#2026/12/31# order by Customer,mName,mSpec,mColor

-- case: delivery report: totals per product variant, alias without AS
Select mName,mSpec,mColor,mWide,Mx.MDNo,Mx.CFNo,Mx.GHNo,Sum(Mx.TotalSM) as TotalSM,Unit,InUnit,sum(Mx.mNum) as mNum,Sum(Mx.OutNum) as OutNum,sum(mSum) as mSum from Out_Stock M,Out_StockMx as Mx Where M.ID=Mx.RsID  and  OutDate>=#2026/12/01# and OutDate<=#2026/12/31# group by mName,mSpec,mColor,Unit,InUnit,mWide,Mx.MDNo,CFNo,GHNo order by mName,mSpec,mColor,mWide,CFNo,GHNo

-- case: delivery report: totals per customer
Select Customer,sum(mNum) as mNum,Sum(OutNum) as OutNum,sum(mSum) as mSum from OUTReport   Where  OutDate>=#2026/12/01# and OutDate<=#2026/12/31# group by customer order by Customer

-- case: delivery report: totals per customer and product variant, one customer
Select M.Customer,Mx.mName,Mx.mSpec,Mx.mColor,Mx.mWide,Mx.MDNo,Mx.CFNo,Mx.GHNo,Sum(Mx.TotalSM) as TotalSM,Unit,sum(Mx.mNum) as mNum,Sum(Mx.OutNum) as OutNum,InUnit,sum(mSum) as mSum from Out_Stock M,Out_StockMx Mx Where M.ID=Mx.RsID  and  OutDate>=#2026/12/01# and OutDate<=#2026/12/31# and Customer='张三' group by Customer,mName,mSpec,mColor,mWide,Mx.MDNo,Mx.CFNo,Mx.GHNo,Unit,InUnit order by M.Customer,Mx.mName,Mx.mSpec,Mx.mColor,mWide,Mx.MDNo,Mx.CFNo,Mx.GHNo

-- case: years of audited purchases
Select Distinct Year(AuditingDate) as YDate from IN_Stock Where mState='AO'

-- case: months of audited purchases
Select Distinct Month(AuditingDate) as MDate from IN_Stock Where mState='AO'

-- case: monthly purchase report: one year
Select * from INDReport  Where year(auditingDate)=2026 order by Supplier,mName,mSpec,mColor

-- case: monthly purchase report: one month of one supplier
Select * from INDReport  Where year(auditingDate)=2026 and month(auditingDate)=12 and Supplier='ABC' order by Supplier,mName,mSpec,mColor

-- case: profit report: fine-code rows
Select mPNo,Customer,MakeMan,OutDate,OutMan,mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo,SMNum,nNum,Unit,SMSum,SmWSum,InUnit,Price,SaleSum,InPrice,InSum,PFSum from OUTReportPF  Where  OutDate>=#2026/12/01# and OutDate<=#2026/12/31# order by Customer,mName,mSpec,mColor

-- case: profit report: per document and product variant without roll length
Select mPNo,Customer,MakeMan,OutDate,OutMan,mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo,Unit,Sum(mNum) as mNum,Sum(OutNum) as OutNum,InUnit,Price,Sum(mSum) as mSum,InPrice,Sum(InSum) as InSum,sum(PFSum) as PFSum from OUTReportPF  Where  OutDate>=#2026/12/01# and OutDate<=#2026/12/31# Group By mPNo,Customer,MakeMan,OutDate,OutMan,mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo,Unit,InUnit,Price,InPrice order by Customer,mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo

-- case: profit report: per product and prices, one customer with a doubled quote
Select mName,mSpec,mColor,mWide,Unit,Sum(mNum) as mNum,Sum(OutNum) as OutNum,InUnit,Price,Sum(mSum) as mSum,InPrice,Sum(InSum) as InSum,sum(PFSum) as PFSum from OUTReportPF  Where  OutDate>=#2026/12/01# and OutDate<=#2026/12/31# and Customer='O''Brien' Group By mName,mSpec,mColor,mWide,Unit,InUnit,Price,InPrice order by mName,mSpec,mColor,mWide

-- case: profit report: per customer and product
Select Customer,mName,mSpec,mColor,Unit,sum(mNum) as mNum,Sum(OutNum) as OutNum,InUnit,sum(mSum) as mSum,Sum(InSum) as InSum,sum(PFSum) as PFSum from OUTReportPF  Where  OutDate>=#2026/12/01# and OutDate<=#2026/12/31# group by Customer,mName,mSpec,mColor,Unit,InUnit order by Customer,mName,mSpec,mColor

-- case: detail rows of one grid row in the Excel export, two blanks before order
Select mName,mNum From OUT_StockMx where RsID=12  order by mName
