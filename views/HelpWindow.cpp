// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/HelpWindow.h"

#include <QTextBrowser>
#include <QVBoxLayout>

#include "mainwindow/Shortcuts.h"

// Qt::Window makes a separate top-level window, while the owner still deletes it as a child.
THelpWindow::THelpWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName("HelpWindow");
    setWindowTitle(tr("Aide de Palvos"));
    browser_ = new QTextBrowser(this);
    browser_->setObjectName("HelpText");
    // With link opening off, a clicked link only emits anchorClicked; the browser does not
    // navigate.
    browser_->setOpenLinks(false);
    // Text() runs once here, so the page keeps the strings of the translation installed at
    // construction.
    browser_->setHtml(Text());
    auto* layout = new QVBoxLayout(this);
    // Zero margins let the browser fill the whole window.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(560, 620);
}

QString THelpWindow::Text() {
    // The shortcut help is escaped first, so any <, > or & in it shows literally, and only then do
    // newlines become <br>. Doing it the other way round would escape the <br> tags too.
    QString memoryKeys = ShortcutHelp().toHtmlEscaped();
    memoryKeys.replace("\n", "<br>");
    // Each section goes through tr() on its own, so each one is a separate translatable string.
    QStringList parts;
    parts << tr(
        "<h2>Palvos</h2>"
        "<p>Palvos compose une onde périodique à partir des huit premiers harmoniques "
        "d'une fréquence fondamentale F, la dessine et la fait entendre.</p>");
    parts << tr(
        "<h3>Ce que montre la fenêtre</h3>"
        "<p>La zone de dessin, à gauche, montre deux périodes de l'onde : l'axe "
        "horizontal rouge est le zéro, l'axe vertical rouge le milieu. À droite, le "
        "panneau porte les réglages.</p>");
    parts << tr(
        "<h3>Les réglages</h3><ul>"
        "<li><b>Amplitude Sin(N x F)</b> : huit curseurs, un par harmonique de F à 8F, "
        "règlent l'amplitude du sinus, de 0 (en bas) à 2 (en haut), par pas de "
        "0,02.</li>"
        "<li><b>Amplitude Cos(N x F)</b> : huit curseurs règlent de même l'amplitude du "
        "cosinus.</li>"
        "<li><b>Freq.</b> : la fréquence fondamentale, de 20 à 20 000 Hz, tapée au "
        "clavier ou changée par les flèches.</li>"
        "<li><b>Entendre</b> : cochée, l'onde est jouée en boucle de 0,1 s et suit "
        "chaque changement à l'instant.</li></ul>");
    // The text is HTML, so a literal > in a menu path is written &gt;.
    parts << tr(
        "<h3>Les mémoires</h3>"
        "<p>La rangée « Mémorise réglages » garde le réglage en cours dans l'une des dix "
        "mémoires 0 à 9 ; son bouton reste enfoncé tant que la mémoire est pleine. Un "
        "second clic sur un bouton enfoncé <b>vide la mémoire</b> ; Ctrl+Z la rend. La "
        "rangée « Retrouve réglages » ramène le réglage d'une mémoire pleine ; une "
        "mémoire vide ne fait rien.</p>"
        "<p>La séance (le réglage et les dix mémoires) est gardée en quittant ; "
        "« Fichier &gt; Rouvrir la dernière séance » la ramène.</p>");
    // arg() runs after translation, so every translation of this section must keep %1 for the
    // escaped memory keys.
    parts << tr("<h3>Les touches</h3><ul>"
                "<li>Tab passe d'un réglage au suivant ; les flèches, Page haut et Page bas "
                "déplacent le curseur qui a le focus.</li>"
                "<li>Ctrl+Z annule le dernier pas, Ctrl+Maj+Z ou Ctrl+Y le rétablit.</li>"
                "<li>Ctrl+O ouvre un réglage, Ctrl+S l'enregistre, Ctrl+Maj+S l'enregistre "
                "sous un autre nom, Ctrl+E exporte le son, Ctrl+Maj+E l'image, Ctrl+C copie "
                "l'image (hors de la case de fréquence), Ctrl+T montre les valeurs, F1 cette "
                "aide, Ctrl+Q quitte.</li></ul><p>%1</p>")
                 .arg(memoryKeys);
    parts << tr(
        "<h3>Les avertissements</h3><ul>"
        "<li>Quand la somme dépasse la pleine échelle, une marque rouge « Saturation » "
        "et des lignes pointillées apparaissent : le son entendu est écrêté.</li>"
        "<li>Un harmonique au-dessus de 22 050 Hz se replie : sa légende change de "
        "couleur et son info-bulle le dit.</li>"
        "<li>Une fréquence hors de la grille de 10 Hz ne boucle pas sans raccord : "
        "l'info-bulle de la case de fréquence le dit ; « Boucle sans saut » y "
        "remédie.</li></ul>");
    parts << tr(
        "<h3>L'affichage</h3>"
        "<p>Le menu « Affichage » ajoute des vues, toutes éteintes au départ et gardées "
        "d'une séance à l'autre :</p><ul>"
        "<li><b>Graduations</b> : le temps le long de l'axe horizontal (en ms ou en µs, "
        "avec T et 2T) et l'amplitude le long de l'axe vertical, en fraction de la "
        "pleine échelle.</li>"
        "<li><b>Courbe vers le haut</b> : une somme positive est dessinée au-dessus de "
        "l'axe, comme dans les manuels.</li>"
        "<li><b>Harmoniques séparées</b> : chaque harmonique non nul en trait fin de sa "
        "couleur, sous la somme, avec sa légende (« 3F »).</li>"
        "<li><b>Spectre</b> : une fenêtre à part montre l'amplitude et la phase de chaque "
        "harmonique.</li>"
        "<li><b>Boucle sans saut</b> : la boucle tient un nombre entier de périodes, pour "
        "que le son ne saute pas à la jointure, quelle que soit la fréquence ; "
        "l'export du son la suit.</li>"
        "<li><b>Plein écran</b> (F11) : pour un projecteur, la zone de dessin prend "
        "l'écran.</li></ul>");
    parts << tr(
        "<h3>Fichiers de réglage</h3>"
        "<p>« Fichier &gt; Ouvrir un réglage… » et « Enregistrer le réglage » lisent et "
        "écrivent des fichiers <tt>.palvos</tt> qui gardent le réglage et les dix "
        "mémoires. Un fichier illisible donne un message et ne change rien ; un "
        "enregistrement manqué laisse l'ancien fichier entier. Les « Préréglages » "
        "donnent des formes classiques (carré, dent de scie, triangle…).</p>");
    parts << tr(
        "<h3>Export</h3>"
        "<p>« Exporter le son (WAV)… » écrit la boucle répétée pendant la durée choisie "
        "(WAV 16 bits mono à 44 100 Hz). « Exporter l'image… » écrit la zone de dessin "
        "en PNG ou en SVG, selon l'extension tapée ; « Légende sous l'image exportée » "
        "y ajoute la fréquence et les amplitudes non nulles. « Copier l'image » la met "
        "dans le presse-papiers.</p>");
    // This paragraph continues the Export section without a heading of its own.
    parts << tr(
        "<p>Avant le fichier, « Exporter l'image… » demande la taille de l'image : celle "
        "de l'écran, une largeur en pixels (4000 au plus) ou en centimètres à 300 points "
        "par pouce, et si elle est pour l'impression (fond blanc, courbe noire, axes gris). "
        "« Imprimer une fiche… » (Ctrl+P) imprime, ou écrit en PDF, une page A4 : la "
        "courbe telle qu'elle est dessinée, le tableau des amplitudes avec A et φ de chaque "
        "harmonique, le spectre, la fréquence et la légende.</p>");
    // <tt> sets the command-line forms in a fixed-width font.
    parts << tr(
        "<h3>En ligne de commande</h3>"
        "<p><tt>Palvo FICHIER</tt> ouvre un réglage au départ. "
        "<tt>Palvo --render SORTIE.wav [--seconds S] [--seamless] [FICHIER]</tt> écrit "
        "le son sans fenêtre ni serveur de son, <tt>--seamless</tt> en boucle sans saut. "
        "<tt>Palvo --lang en</tt> (ou <tt>fr</tt>) choisit la langue. "
        "<tt>Palvo --help</tt> résume l'usage.</p>");
    // HTML treats the joining newlines as white space, so only the tags decide the layout.
    return parts.join("\n");
}
