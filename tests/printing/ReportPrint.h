#pragma once
// Printing a report form through its SubPrint into a PDF, the print column
// chooser answered by ticking the columns of the given captions.
#include "platform/ModalDialogs.h"
#include "platform/PrintDialogs.h"
#include "platform/Grid.h"
#include "printing/FrmPrintCol.h"
#include "tests/printing/PrintFixture.h"

#include <QDialog>
#include <QMetaObject>
#include <QStringList>

#include <functional>

namespace printing_tests {

// Ticks the chooser rows whose caption is listed, then OK.
inline std::function<void(QDialog&)> tickColumns(const QStringList& captions) {
    return [captions](QDialog& d) {
        auto& chooser = static_cast<printing::FrmPrintCol&>(d);
        platform::Grid* rows = chooser.ColGrid();
        for (int r = 0; r < rows->rows(); ++r)
            rows->setCellChecked(r, chooser.PrintCol(), captions.contains(rows->textMatrix(r, 1)));
        chooser.Command1_Click();
    };
}

// Calls the form's SubPrint(true) as the main window does, the print dialog
// answered with the PDF; returns the PDF's text with blanks collapsed.
inline QString printToPdf(QObject& form, const QStringList& captions, const QString& pdf) {
    platform::ScriptedDialogs dialogs;
    platform::ScriptedPrintDialogs printers;
    dialogs.on("FrmPrintCol", tickColumns(captions));
    printers.printTo(pdf);
    if (!QMetaObject::invokeMethod(&form, "SubPrint", Q_ARG(bool, true))) return QStringLiteral("<no SubPrint>");
    return pdfText(pdf).simplified();
}

}  // namespace printing_tests
