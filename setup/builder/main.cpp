// setup-builder: makes an installer package from the setup program and a plain setup
// description, or an enciphered description file to put beside the installer.

#include "platform/error.h"
#include "setup/builder/package_writer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("setup-builder"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Enciphers a plain setup description with the cipher built into setup.\n"
        "With --stub, writes a copy of the setup program with the description (and the optional\n"
        "helper programs) appended as its payload: a package that installs without a\n"
        "description file. Without --stub, writes the enciphered description itself, to be\n"
        "shipped as \"Ostrelset.dat\" beside the installer.\n"
        "A description that is already enciphered is taken as it is.\n\n"
        "Examples:\n"
        "  setup-builder --description plain.dat --stub setup --output Setup-1.0\n"
        "  setup-builder --description plain.dat --output Ostrelset.dat\n\n"
        "Exit codes: 0 done, 1 wrong command line, 2 the output could not be made."));
    parser.addHelpOption();
    const QCommandLineOption description(QStringLiteral("description"),
                                         QStringLiteral("The plain setup description."),
                                         QStringLiteral("file"));
    const QCommandLineOption output(QStringLiteral("output"),
                                    QStringLiteral("The file to write; an older one is replaced."),
                                    QStringLiteral("file"));
    const QCommandLineOption stub(QStringLiteral("stub"),
                                  QStringLiteral("The setup program to copy into the package."),
                                  QStringLiteral("file"));
    const QCommandLineOption uninstaller(
        QStringLiteral("uninstaller"),
        QStringLiteral("Uninstaller program to embed (with --stub)."), QStringLiteral("file"));
    const QCommandLineOption updateModule(
        QStringLiteral("update-module"),
        QStringLiteral("Internet update module to embed (with --stub)."), QStringLiteral("file"));
    const QCommandLineOption permissionTool(
        QStringLiteral("permission-tool"),
        QStringLiteral("Permission tool to embed (with --stub), written out as "
                       "\"Ostrel-SetACL.exe\" for ACLITEM blocks."),
        QStringLiteral("file"));
    parser.addOptions({description, output, stub, uninstaller, updateModule, permissionTool});
    parser.process(app);

    QTextStream err(stderr);
    const PackageRequest request{parser.value(description),  parser.value(output),
                                 parser.value(stub),         parser.value(uninstaller),
                                 parser.value(updateModule), parser.value(permissionTool)};
    if (request.description.isEmpty() || request.output.isEmpty() ||
        !parser.positionalArguments().isEmpty()) {
        err << "setup-builder: --description and --output are required; see --help\n";
        return 1;
    }
    if (request.stub.isEmpty() &&
        (!request.uninstaller.isEmpty() || !request.updateModule.isEmpty() ||
         !request.permissionTool.isEmpty())) {
        err << "setup-builder: helper programs can only be embedded in a package (--stub)\n";
        return 1;
    }
    try {
        writePackage(request);
    } catch (const Error& error) {
        err << "setup-builder: " << error.className() << ": " << error.what() << '\n';
        return 2;
    }
    return 0;
}
